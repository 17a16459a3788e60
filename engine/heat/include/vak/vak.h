// The thermal-load simulation engine VAK: the routines of one run.
//
// vak_body is the whole program (main builds an EngineRun and hands it to
// enginelib::runEngine). The other routines are the steps the body calls,
// declared here so that tests can drive them on small in-memory models.
#pragma once

#include "vak/model.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vak {

// ------------------------------------------------------------ frame
void vak_body(enginelib::EngineRun& run);

// Node numbers of every wall and side; returns N + 2. Stops with a message
// when the network would need more than 2410 nodes.
int number_nodes(enginelib::EngineRun& run, Model& m);
// Every volume's radiant terms (Volume::radiant) from its surface list, the
// wall kinds and the node numbers; number_nodes ends with it.
void build_radiant_terms(Model& m);
// The fan matrix from the signed pair capacities.
void build_fan_matrix(Model& m);
// The balance of the fan matrix: every volume must pass on the air it gets
// (see the .cpp). Stops with the fan-capacity message for the first space
// that fails.
void check_fan_balance(enginelib::EngineRun& run, const Model& m);
// The two surface conductances of every wall for both insulation states.
void surface_conductances(Model& m);
// The initial state: 68 F everywhere, state factors 1.
void initial_state(Model& m);
// The solver scheme from the solution type.
void set_solver_scheme(Model& m);

// ------------------------------------------------------------ case input
// Record 1 of dat4.dat.
void read_record1(enginelib::EngineRun& run, Model& m);
// Records 3 (identifier), 4 to 6, 7 and 8 to 9, each with its echo.
void read_identifier(enginelib::EngineRun& run, Model& m);
void read_records4to6(enginelib::EngineRun& run, Model& m);
void read_record7(enginelib::EngineRun& run, Model& m);
void read_output_selection(enginelib::EngineRun& run, Model& m);
// The furniture, fan and (after the last volume) moveable-insulation
// records of volume v.
void read_volume_input(enginelib::EngineRun& run, Model& m, int v);
// The furniture values from mass (kg) and surface per mass (m2/kg).
void furniture_values(enginelib::EngineRun& run, Model& m, int v, float massKg, float surfacePerMassM2Kg);

// ------------------------------------------------------------ room set-up
void room_setup(enginelib::EngineRun& run, Model& m);
// The reading part of room_setup: 6.DAT, the internal-loads settings and the
// HVAC calendar of dat4.dat and 8.DAT into the model, with their checks;
// room_setup goes on with the comfort records, the openings and the
// surface-temperature files.
void read_room_input(enginelib::EngineRun& run, Model& m);
// The internal-loads flag and file name of dat4.dat (the two records before
// the HVAC calendar); the file itself is not opened here.
void read_internal_loads_settings(enginelib::EngineRun& run, Model& m);
// The pre-processor files as read into the model (split for tests).
void setup_exchange_header(enginelib::EngineRun& run, Model& m, const enginelib::ExchangeHeader& header);
void setup_openings(enginelib::EngineRun& run, Model& m);
// The surface records of the comfort volume in section VAK1 of Kmfrtbas.DAT.
void write_comfort_records(enginelib::EngineRun& run, const Model& m);
// DAT1.DAT plane names (empty list when the file cannot be read).
std::vector<PlaneName> read_plane_names(enginelib::EngineRun& run);

// ------------------------------------------------------------ calendar loop
void calendar_loop(enginelib::EngineRun& run, Model& m);
// The next 24 hourly records of the climate file into m.climate.
void read_climate_day(enginelib::EngineRun& run, Model& m);
// The quarter's day group: insolated areas into the two table sets, then
// the beam distribution of both.
void load_quarter(enginelib::EngineRun& run, Model& m);

// ------------------------------------------------------------ day schedule
// HVAC values of the day and the internal loads (file or calendar).
void prepare_day(enginelib::EngineRun& run, Model& m);
void read_internal_loads_day(enginelib::EngineRun& run, Model& m);
// Opens the internal-loads file named in dat4.dat (relative names in the
// case folder; a name that leaves the case folder or a missing file stops
// the run with a message).
void open_internal_loads(enginelib::EngineRun& run, Model& m);

// ------------------------------------------------------------ results
enum ResultEvent { kDayHeading = 1, kHourRow = 2, kMonthSummary = 3, kRunSummary = 4 };
void result_writer(enginelib::EngineRun& run, Model& m, int code);
void write_vol_load_head(enginelib::EngineRun& run, Model& m);
void open_surface_files(enginelib::EngineRun& run, Model& m);
// The head lines of the files (for tests and the writers).
std::vector<std::string> vol_load_head(const Model& m);
std::vector<std::string> surf_tmp_head(const Model& m);
std::vector<std::string> outer_surf_head(const Model& m);
// Rows of an hour.
std::string vol_load_row(const Model& m, int hourNumber);
std::vector<std::string> surf_tmp_rows(const Model& m);
std::string outer_surf_row(const Model& m);
float global_irradiance(const Model& m);
float operative_temperature(const Model& m, int v);
void reset_stats(VolumeStats& s);

// ------------------------------------------------------------ hourly balance
// One day: `steps` steps (25 on the first call of the run, else 24).
void hour_balance(enginelib::EngineRun& run, Model& m, int steps, int repetition, int repetitions);
// The interior convective coefficient (W/(m2 K)) for a surface-air
// difference dT (K) and the side's tilt cosine c.
float interior_film_coefficient(float dT, float c);
// Radiation, convection and total conductances of every side.
void step_coefficients(Model& m);
// What a step starts afresh: the rock-bed fans' heating needs, which
// volume_coefficients holds for the rest of the step once found.
void begin_step(Model& m);
// Air-node conductances and integration factors of every volume.
void volume_coefficients(Model& m);
// Source terms of every side.
void source_terms(Model& m);
// The curtain fraction of the hour and the insulation state.
void curtain_of_hour(Model& m);
// The sky and surroundings emissions of the hour (BTU/(h ft2)): the sky's
// by the sky-radiation flag, the surroundings' as a black body at the
// outdoor air temperature.
void sky_emissions(Model& m);

// ------------------------------------------------------------ node solver
// The generic pass iteration: `pass` updates T from the newest values,
// `between` recomputes the coefficients between passes (may be empty).
// T, P1, P2 hold nodes 1..n at [1..n]. Returns the number of passes.
struct SolverControl {
  int mode = 3;
  float temperatureTolerance = 0.25f;
  float ratioTolerance = 1.0e-5f;
  int extrapolationLimit = 50;   // passes before an extrapolation stops the run
  int passLimit = 1000;          // passes without ever settling
};
int iterate_nodes(enginelib::EngineRun& run, const SolverControl& control, int n, std::vector<float>& T,
                  std::vector<float>& P1, std::vector<float>& P2, std::vector<float>& R, std::vector<float>& R0,
                  const std::function<void()>& pass, const std::function<void()>& between);
void rcsoln(enginelib::EngineRun& run, Model& m, int repetition, int repetitions);
void wall_pass(enginelib::EngineRun& run, Model& m);
void air_node_pass(Model& m);

// ------------------------------------------------------------ sun and windows
// The window's configuration of a shading state: the switched smart state,
// or the device layers in (shadingOn) or out.
void configure_windows(Model& m, bool shadingOn, bool smartSwitched);
void beam_distribution(Model& m, int set);
void surface_solar(enginelib::EngineRun& run, Model& m);
void window_block(Model& m);
void inside_radiation(enginelib::EngineRun& run, Model& m, bool gather);

// ------------------------------------------------------------ balance listing
void surface_balance_terms(Model& m);
void print_energy_balance(enginelib::EngineRun& run, Model& m);

}  // namespace vak
