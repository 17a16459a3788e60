#include "enginelib/run.h"
#include "enginelib/shading_geometry.h"
#include "test_env.h"
#include "vak/vak.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(InteriorFilm, TableValuesByTiltAndDifference) {
  struct Case {
    float dT, c, expected;
    const char* what;
  };
  const Case cases[] = {
      {2.0f, 0.0f, 2.4f, "vertical wall 2 K warmer than the air"},
      {2.0f, 1.0f, 2.79f, "floor facing up, 2 K warmer"},
      {-2.0f, 1.0f, 0.58f, "floor facing up, 2 K colder"},
      {-2.0f, -1.0f, 2.79f, "ceiling facing down, 2 K colder"},
      {0.3f, 0.0f, 2.1f * 0.3f + 0.58f, "vertical, second interval"},
      {10.0f, 1.0f, 0.104348f * 10.0f + 3.46957f, "open last interval"},
      {-3.0f, 0.0f, 0.24f * 3.0f + 1.92f, "vertical uses the magnitude"},
  };
  for (const auto& c : cases) EXPECT_NEAR(vak::interior_film_coefficient(c.dT, c.c), c.expected, 1e-4) << c.what;
  // 45 degrees: the weight is 2 asin(0.7071)/pi = 0.5, the mean of the two.
  const float c45 = std::cos(3.14159f / 4.0f);
  EXPECT_NEAR(vak::interior_film_coefficient(2.0f, c45), (2.79f + 2.4f) / 2.0f, 1e-3);
}

// One volume without surfaces: the air node alone, D and the integration
// factors set by hand.
struct AirNode {
  AirNode() {
    m.nv = 1;
    m.nf = 2;
    m.volumes.resize(2);
    m.nodeCount = 1;
    for (auto* v : {&m.T, &m.P1, &m.P2, &m.TPrev}) v->assign(4, 68.0f);
    auto& v = vak::volume(m, 1);
    v.D = 10.0f;
    v.outdoorConductance = 10.0f;
    v.a = 1.0f;
    v.b = 0.0f;
    m.supplyTemperature = vak::to_fahrenheit(19.0f);  // free temperature 19 C
  }
  vak::Model m;
};

TEST(AirNode, HeatingHoldsTheSetpointWithinItsPower) {
  AirNode x;
  auto& v = vak::volume(x.m, 1);
  v.heatingSetpoint = vak::to_fahrenheit(21.0f);
  v.coolingSetpoint = 1.0e10f;
  v.maxHeating = 1.0e20f;
  vak::air_node_pass(x.m);
  EXPECT_NEAR(x.m.T[1], 69.8f, 1e-4);
  EXPECT_NEAR(v.heating, (69.8f - vak::to_fahrenheit(19.0f)) * 10.0f, 1e-3);
  EXPECT_EQ(v.cooling, 0.0f);

  v.maxHeating = 18.0f;  // half of what 21 C needs
  vak::air_node_pass(x.m);
  EXPECT_NEAR(x.m.T[1], vak::to_fahrenheit(19.0f) + 1.8f, 1e-4);
  EXPECT_FLOAT_EQ(v.heating, 18.0f);
}

TEST(AirNode, BothSetpointsOffLetTheTemperatureFloat) {
  AirNode x;
  auto& v = vak::volume(x.m, 1);
  v.heatingSetpoint = vak::to_fahrenheit(-1.0e10f);
  v.coolingSetpoint = vak::to_fahrenheit(1.0e10f);
  v.maxHeating = v.maxCooling = 1.0e20f;
  vak::air_node_pass(x.m);
  EXPECT_FLOAT_EQ(x.m.T[1], vak::to_fahrenheit(19.0f));
  EXPECT_EQ(v.heating, 0.0f);
  EXPECT_EQ(v.cooling, 0.0f);
}

TEST(AirNode, CoolingIsNegativeAndLimited) {
  AirNode x;
  auto& v = vak::volume(x.m, 1);
  x.m.supplyTemperature = vak::to_fahrenheit(30.0f);
  v.heatingSetpoint = -1.0e10f;
  v.coolingSetpoint = vak::to_fahrenheit(26.0f);
  v.maxCooling = 1.0e20f;
  vak::air_node_pass(x.m);
  EXPECT_NEAR(vak::to_celsius(x.m.T[1]), 26.0f, 1e-4);
  EXPECT_LT(v.cooling, 0.0f);
}

TEST(AirNode, AWaterVolumeKeepsItsTemperatureBesideOthers) {
  AirNode x;
  x.m.nv = 2;
  x.m.nf = 3;
  x.m.volumes.resize(3);
  x.m.nodeCount = 2;
  x.m.T.assign(5, 68.0f);
  vak::volume(x.m, 2).fluid = vak::kWater;
  vak::volume(x.m, 2).D = 5.0f;
  vak::volume(x.m, 2).a = 1.0f;
  vak::volume(x.m, 2).outdoorConductance = 5.0f;
  x.m.supplyTemperature = 0.0f;
  vak::air_node_pass(x.m);
  EXPECT_EQ(x.m.T[2], 68.0f);
  EXPECT_NE(x.m.T[1], 68.0f);
}

// A rock bed (volume 2) heating the room (volume 1) through the fan between
// them. Once the room's heating need is found in a step it holds for the
// rest of the step: a later pass in which the bed has cooled to within 1 F
// of the set point still runs the fan towards the set point. A new step
// looks again.
TEST(VolumeCoefficients, ARockBedHeatingNeedHoldsForTheRestOfTheStep) {
  vak::Model m;
  m.nv = 2;
  m.nf = 3;
  m.volumes.resize(3);
  m.nodeCount = 2;
  m.rockVolumes = 1;
  for (auto* v : {&m.T, &m.P1, &m.P2, &m.TPrev}) v->assign(5, 68.0f);
  auto& room = vak::volume(m, 1);
  auto& bed = vak::volume(m, 2);
  bed.fluid = vak::kRocks;
  room.volume = bed.volume = 1000.0f;
  room.heatingSetpoint = 68.0f;
  room.coolingSetpoint = 1.0e10f;
  bed.heatingSetpoint = -1.0e10f;
  bed.coolingSetpoint = 1.0e10f;
  const float capacity = 1000.0f;  // ft3/h, from the bed into the room
  m.fanMatrix[1][2] = capacity;
  // The room's factors as the pass before left them: D = 10, T = S.
  auto pass = [&](float bedF, float roomF) {
    m.T[1] = roomF;
    m.T[2] = bedF;
    room.D = 10.0f;
    room.a = 1.0f;
    room.b = 0.0f;
    vak::volume_coefficients(m);
    return m.fanFlow[1][2];
  };

  vak::begin_step(m);
  // Bed 75 F, room 60 F: heating need; (68 - 60) D / (75 - 68) = 11.4 of
  // the 18 the fan can carry.
  EXPECT_NEAR(pass(75.0f, 60.0f), 80.0f / 7.0f / 0.018f, 0.5f);
  // Bed 68.5 F, not 1 F above the set point any more: the need holds and
  // (68 - 60) D / (68.5 - 68) = 160 runs the fan at its capacity.
  EXPECT_FLOAT_EQ(pass(68.5f, 60.0f), capacity);
  EXPECT_EQ(m.fanFlow[2][3], 0.0f);  // no fan from the outdoors into the bed

  // The next step: no need at these temperatures, the fan stands still.
  vak::begin_step(m);
  EXPECT_EQ(pass(68.5f, 60.0f), 0.0f);
}

TEST(VolumeCoefficients, TinyHeatCapacityFollowsTheEquilibrium) {
  AirNode x;
  auto& v = vak::volume(x.m, 1);
  v.volume = 1.0e-6f;
  v.infiltrationFlow = 100.0f;
  v.TPrev = 50.0f;
  v.SPrev = 60.0f;
  vak::volume_coefficients(x.m);
  EXPECT_FLOAT_EQ(v.D, 0.018f * 100.0f);
  // x = D dt / C far above 88.7: e = 0, f = 1/x, so a -> 1 and b -> 0.
  EXPECT_NEAR(v.a, 1.0f, 1e-6);
  EXPECT_NEAR(v.b, 0.0f, 1e-3);
}

TEST(VolumeCoefficients, IntegrationFactorsOfAnOrdinaryRoom) {
  AirNode x;
  auto& v = vak::volume(x.m, 1);
  v.volume = 1000.0f;
  v.infiltrationFlow = 500.0f;  // D = 9, C = 18: x = 0.5
  v.TPrev = 50.0f;
  v.SPrev = 60.0f;
  vak::volume_coefficients(x.m);
  const float e = std::exp(-0.5f), f = (1.0f - e) / 0.5f - e;
  EXPECT_NEAR(v.a, (1.0f - e) - f, 1e-6);
  EXPECT_NEAR(v.b, 50.0f * e + 60.0f * f, 1e-4);
}

TEST(SkyEmission, HumidityFreeSkyAndMeasuredSkyTemperature) {
  vak::Model m;
  m.hour = 1;
  m.climate.record[0][vak::kClimateOutdoorF] = 32.0f;  // 0 C outdoors
  m.climate.record[0][vak::kClimateSkyF] = 14.0f;  // -10 C sky
  m.settings.skyFlag = 1;
  vak::sky_emissions(m);
  EXPECT_NEAR(m.skyEmission, 0.44f * 1.714e-9f * std::pow(492.0f, 4.0f), 1e-3);
  // The surroundings as a black body at the outdoor temperature; the shading
  // module weights it with the ground's emissivity itself.
  EXPECT_NEAR(m.surroundingsEmission, 1.714e-9f * std::pow(492.0f, 4.0f), 1e-3);
  m.settings.skyFlag = 0;
  vak::sky_emissions(m);
  EXPECT_NEAR(m.skyEmission, 1.714e-9f * std::pow(474.0f, 4.0f), 1e-3);
}

// The emissions VAK makes for an hour with sky, air and ground at one
// temperature, fed into the shading module: a side that nothing obstructs
// receives the black-body irradiance whichever way it faces, and a plate
// stays at the air temperature. Each emissivity (the ground's 1 - 0.1 and
// the plate's own) counts once.
TEST(SkyEmission, AnUnobstructedSideReceivesTheBlackBodyIrradianceInEquilibrium) {
  testenv::TempDir tmp;
  enginelib::EngineRun run("Vak", {"/opt/vak", tmp.path().string() + "/"});
  for (float tC : {-10.0f, 10.0f, 30.0f}) {
    const float tF = tC * 1.8f + 32.0f;
    vak::Model m;
    m.hour = 1;
    m.climate.record[0][vak::kClimateOutdoorF] = tF;
    m.climate.record[0][vak::kClimateSkyF] = tF;
    m.settings.skyFlag = 0;       // long-wave sky radiation in the balance
    vak::sky_emissions(m);

    // A vertical plate (half sky, half ground on both sides) and a
    // horizontal one (its top sees only sky, its bottom only ground).
    enginelib::ShadingGeometry g;
    g.side_count = 4;
    const float sky[] = {0.5f, 0.5f, 1.0f, 0.0f};
    for (int k = 1; k <= 4; ++k) {
      enginelib::ShadingSide& s = g.sides[static_cast<std::size_t>(k)];
      s.type_code = enginelib::kOpaqueSurface;
      s.area = 1.0f;
      s.emissivity = 0.9f;
      s.a_diffuse = 0.6f;
      s.sky_af_on = s.sky_af_off = sky[k - 1];
      s.ground_af_on = s.ground_af_off = 1.0f - sky[k - 1];
    }
    enginelib::ShadingSolarInputs solar;
    enginelib::shading_solar_balance(g, 1, solar);
    enginelib::ShadingLongwaveInputs lw;
    lw.outdoor_temperature_f = tF;
    lw.sky_longwave = m.skyEmission;
    lw.ground_longwave = m.surroundingsEmission;
    lw.ground_lw_reflectance = vak::kGroundLongwaveReflectance;
    lw.sigma = vak::kStefanBoltzmannBtu;
    enginelib::shading_lw_exchange(run, g, 1, lw);

    const float t = tF + 460.0f;
    const float black = 1.714e-9f * t * t * t * t;
    for (int k = 1; k <= 4; ++k) {
      const enginelib::ShadingSide& s = g.sides[static_cast<std::size_t>(k)];
      EXPECT_NEAR(s.lw_incident, black, 1e-5f * black) << tC << " C, side " << k;
      EXPECT_NEAR(s.plate_excess, 0.0f, 1e-4f) << tC << " C, side " << k;
    }
  }
}

TEST(Curtain, TheMonthValueWorksByTheSunAndHourlyValuesByTheHour) {
  vak::Model m;
  m.hour = 5;
  m.curtain.values = {1.0f};
  m.sinAltitude = 0.3f;
  vak::curtain_of_hour(m);
  EXPECT_EQ(m.curtainFraction, 1.0f);
  EXPECT_EQ(m.insulationState, 1);
  m.sinAltitude = 0.0f;
  vak::curtain_of_hour(m);
  EXPECT_EQ(m.curtainFraction, 0.0f);
  m.curtain.values = {2.0f};
  m.sinAltitude = 0.3f;
  vak::curtain_of_hour(m);
  EXPECT_EQ(m.curtainFraction, 0.0f);
  m.curtain.values.assign(24, 0.0f);
  m.curtain.values[4] = 0.95f;
  vak::curtain_of_hour(m);
  EXPECT_FLOAT_EQ(m.curtainFraction, 0.95f);
  EXPECT_EQ(m.insulationState, 1);  // above 0.9
}

}  // namespace
