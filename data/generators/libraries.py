#!/usr/bin/env python3
"""Writes the glazing and shading libraries of the delivered data.

Run from anywhere:  python3 data/generators/libraries.py
It rewrites, below data/install/:

  PROJECT/shade/Glasstp.INP, Gastp.INP, Wndtp.LIB, SmartWState.dat
  PROJECT/shade/Shades_<supplier>.Lib, CorvaneGrp.Lib, SV_Corvane.LIB, EN_Corvane.LIB
  ZIZOZAR/GLASSTP.INP, GASTP.INP, Wndtp.LIB, OPAQUE.LIB (templates of a new
      project; OPAQUE.LIB is a copy of the project shade's material library)
  ZIZOZAR/ProgramText.Dat

and below data/glass_bands/ the band file of each spectral glass (clear_4.txt
for Clear_4_SD) and the solar irradiance, solar_irradiance.txt.

Every file is Windows-1252 text with CR LF line ends. The output depends on
nothing but this script, so running it twice gives the same bytes.

Where the figures come from (see also data/README.md):

* Gases: ISO 15099:2003 Annex B, Table B.1 (conductivity, viscosity and
  specific heat as a + b*T, T in kelvin) and the ideal-gas density at
  101325 Pa. The library holds each property as value at 0 C plus a slope
  per degree C; conductivity and viscosity are exactly linear, density and
  Prandtl number are the tangent at 10 C, the usual mean gap temperature
  (EN 673 evaluates gaps at 10 C).
* Solar spectrum: a clear-sky model for air mass 1.5 built the way Bird and
  Riordan (1986, J. Climate Appl. Meteor. 25, 87-97, "SPCTRAL2") build theirs:
  extraterrestrial irradiance (a 5778 K black body scaled to 1361 W/m2),
  Rayleigh scattering with their formula, Angstrom aerosol extinction
  (beta 0.038, alpha 1.14, i.e. optical depth 0.084 at 500 nm as in
  ASTM G173), ozone 0.34 atm-cm, tabulated band transmittances of water
  vapour (1.42 cm), oxygen and carbon dioxide approximating theirs, and
  their diffuse split. It is a
  modelled spectrum, not a tabulated standard: it has the shape that matters
  for weighting glazing (visible peak, water-vapour bands, UV cut-off).
* Glass spectra: a slab model. Soda-lime glass with refractive index
  n = 1.5130 + 0.003169/lambda^2 (lambda in um, n = 1.523 at 550 nm) and an
  absorption coefficient made of the UV edge, the Fe3+ band near 380 nm and
  the broad Fe2+ band at 1050 nm of ordinary clear float glass (about 0.1 %
  Fe2O3); coatings are one interface with a reflectance rising from the
  visible to the near infrared (single-silver low-e, double-silver solar
  control, pyrolytic low-e) and a small absorptance. Transmittance and both
  reflectances follow from the two-interface slab formulas with multiple
  reflections. All solar values of the libraries (the fixed-value glasses,
  line 7 of the spectral files, the angle table of the laminated glass) are
  the solar-weighted averages of these spectra, weighted with SunSpectra.dat
  by the trapezoid rule the engines use.
* Emissivities: 0.837 for uncoated soda-lime glass (EN 673 / EN 12898),
  0.037 single-silver low-e, 0.025 double-silver solar control, 0.15
  pyrolytic low-e, 0.16 for the conductive layer of the electrochromic pane.
* Shading products: typical values of their device types (awning and screen
  fabrics, painted slats, interior fabrics, films, shutters with their
  additional thermal resistance in the ranges of EN ISO 10077-1 Annex G);
  each side sums to 100 % as its record layout requires. Suppliers are
  invented.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
INSTALL = os.path.normpath(os.path.join(HERE, "..", "install"))
SHADE = os.path.join(INSTALL, "PROJECT", "shade")
LIBRARY = os.path.join(INSTALL, "ZIZOZAR")
# The glasses' band files and the solar irradiance; the build lays them out
# in the project's band-data folder under the names the window model opens
# (data/CMakeLists.txt), so the names here must match the list there.
BANDS = os.path.normpath(os.path.join(HERE, "..", "glass_bands"))


def write(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = "".join(line + "\r\n" for line in lines).encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def num(x, digits=4):
    """Shortest plain text of x with at most `digits` decimals."""
    text = f"{x:.{digits}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# ---------------------------------------------------------------- grid
WAVELENGTHS = (list(range(300, 800, 10)) + list(range(800, 1000, 20)) +
               list(range(1000, 2501, 50)))
assert len(WAVELENGTHS) <= 130


# ------------------------------------------------------- solar spectrum
def planck_irradiance(lam_nm):
    """Extraterrestrial spectral irradiance, W/m2 per nm (5778 K black body)."""
    h, c, k = 6.62607015e-34, 2.99792458e8, 1.380649e-23
    lam = lam_nm * 1e-9
    radiance = 2 * h * c * c / lam**5 / math.expm1(h * c / (lam * k * 5778.0))
    # pi * B at the solar surface, diluted to 1 au; scaled so that the whole
    # black body gives 1361 W/m2 instead of the 1367 of its pure form.
    dilution = (6.957e8 / 1.495978707e11) ** 2
    scale = 1361.0 / (5.670374419e-8 * 5778.0**4 * dilution)
    return math.pi * radiance * dilution * scale * 1e-9


def table_interp(table, x):
    xs = [p[0] for p in table]
    if x <= xs[0]:
        return table[0][1]
    if x >= xs[-1]:
        return table[-1][1]
    for (x0, y0), (x1, y1) in zip(table, table[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    raise ValueError


# Ozone absorption coefficient, 1/(atm-cm): Huggins band and Chappuis band.
OZONE = [(300, 10.0), (305, 4.8), (310, 2.7), (315, 1.35), (320, 0.8), (325, 0.38),
         (330, 0.16), (335, 0.075), (340, 0.04), (345, 0.019), (350, 0.007),
         (360, 0.0), (450, 0.003), (500, 0.035), (550, 0.092), (600, 0.125),
         (650, 0.078), (700, 0.032), (750, 0.012), (800, 0.006), (900, 0.0)]
# Transmittance of the water-vapour, oxygen (760 nm) and carbon-dioxide
# (2000-2060 nm) bands along the path, air mass 1.5 and 1.42 cm of
# precipitable water, at the resolution of the band grid; between the bands
# the air does not absorb. These approximate what the SPCTRAL2 band model
# gives for those conditions.
MOLECULAR = [(680, 1.0), (690, 0.97), (700, 0.96), (710, 0.93), (720, 0.80), (730, 0.85),
             (740, 0.96), (750, 0.98), (760, 0.55), (770, 0.96), (780, 0.99), (790, 0.97),
             (800, 0.95), (820, 0.80), (840, 0.92), (860, 0.98), (880, 0.96), (900, 0.80),
             (920, 0.55), (940, 0.30), (960, 0.50), (980, 0.80), (1000, 0.95), (1050, 0.98),
             (1100, 0.70), (1150, 0.45), (1200, 0.85), (1250, 0.95), (1300, 0.85), (1350, 0.20),
             (1400, 0.02), (1450, 0.15), (1500, 0.65), (1550, 0.92), (1600, 0.93), (1650, 0.94),
             (1700, 0.90), (1750, 0.75), (1800, 0.35), (1850, 0.05), (1900, 0.01), (1950, 0.15),
             (2000, 0.45), (2050, 0.55), (2100, 0.80), (2150, 0.88), (2200, 0.90), (2250, 0.86),
             (2300, 0.80), (2350, 0.65), (2400, 0.50), (2450, 0.30), (2500, 0.15)]


def solar_irradiance(lam_nm, air_mass=1.5, ozone=0.34):
    lam = lam_nm / 1000.0
    # The sun's ultraviolet falls short of the black body (absorption lines of
    # the photosphere); a smooth factor brings 300 nm to about half.
    e0 = planck_irradiance(lam_nm) * (1.0 - 0.45 * math.exp(-(lam_nm - 300.0) / 60.0))
    t_ray = math.exp(-air_mass / (lam**4 * (115.6406 - 1.335 / lam**2)))
    tau_aer = 0.0382 * lam ** -1.14
    omega = 0.945  # single-scattering albedo of the aerosol
    t_aer = math.exp(-tau_aer * air_mass)
    t_aer_abs = math.exp(-(1 - omega) * tau_aer * air_mass)
    t_aer_sca = math.exp(-omega * tau_aer * air_mass)
    t_oz = math.exp(-table_interp(OZONE, lam_nm) * ozone * air_mass)
    gas = t_oz * table_interp(MOLECULAR, lam_nm)
    direct = e0 * t_ray * t_aer * gas
    rayleigh_diffuse = e0 * gas * t_aer_abs * (1 - t_ray**0.95) * 0.5
    aerosol_diffuse = e0 * gas * t_aer_abs * t_ray**1.5 * (1 - t_aer_sca) * 0.82
    return direct + rayleigh_diffuse + aerosol_diffuse


SUN = [solar_irradiance(l) for l in WAVELENGTHS]


def solar_average(values):
    """The engines' trapezoid weighting over the band grid."""
    s = n = 0.0
    for k in range(len(WAVELENGTHS) - 1):
        dl = WAVELENGTHS[k + 1] - WAVELENGTHS[k]
        s += 0.5 * dl * (values[k] * SUN[k] + values[k + 1] * SUN[k + 1])
        n += 0.5 * dl * (SUN[k] + SUN[k + 1])
    return s / n


# --------------------------------------------------------- glass model
def glass_index(lam_nm):
    lam = lam_nm / 1000.0
    return 1.5130 + 0.003169 / lam**2


def glass_absorption(lam_nm):
    """Absorption coefficient of clear float glass, 1/m."""
    uv = 12.0 * math.exp(-(lam_nm - 300.0) / 14.0)
    fe3 = 0.04 * math.exp(-((lam_nm - 380.0) / 25.0) ** 2)
    # The Fe2+ band rises steeply from the red and falls slowly into the
    # infrared.
    width = 250.0 if lam_nm < 1050.0 else 500.0
    fe2 = 0.65 * math.exp(-((lam_nm - 1050.0) / width) ** 2)
    base = 0.02
    return 100.0 * (uv + fe3 + fe2 + base)  # per cm -> per m


def pvb_absorption(lam_nm):
    """Absorption coefficient of a UV-blocking PVB interlayer, 1/m."""
    uv = 400.0 * math.exp(-(lam_nm - 360.0) / 7.0) if lam_nm > 360 else 400.0
    return 100.0 * (uv + 0.6 + 2.0 * math.exp(-((lam_nm - 2300.0) / 250.0) ** 2))


def fresnel(n, cos_i):
    """Reflectances (s, p) of an air-glass interface at incidence cos_i."""
    if cos_i <= 0.0:
        return 1.0, 1.0, 0.0
    sin_i = math.sqrt(max(0.0, 1 - cos_i * cos_i))
    sin_t = sin_i / n
    cos_t = math.sqrt(1 - sin_t * sin_t)
    rs = ((cos_i - n * cos_t) / (cos_i + n * cos_t)) ** 2
    rp = ((n * cos_i - cos_t) / (n * cos_i + cos_t)) ** 2
    return rs, rp, cos_t


def slab(r_front, r_back_in, r_back_out, t_back, tau):
    """Slab with an uncoated front interface (reflectance r_front from both
    sides) and a back interface that reflects r_back_in towards the glass,
    r_back_out towards the outside and transmits t_back. Returns T, Rf, Rb."""
    t_front = 1.0 - r_front
    denom = 1.0 - r_front * r_back_in * tau * tau
    t = t_front * t_back * tau / denom
    rf = r_front + t_front * t_front * r_back_in * tau * tau / denom
    rb = r_back_out + t_back * t_back * r_front * tau * tau / denom
    return t, rf, rb


def logistic(x, centre, width):
    return 1.0 / (1.0 + math.exp(-(x - centre) / width))


# Coatings on the back face: reflectance towards the outside of the coating
# and the coating's absorptance, by wavelength.
def coat_low_e(lam):  # single silver, soft coat
    r = 0.04 + 0.88 * logistic(lam, 950.0, 120.0) + 0.05 * math.exp(-((lam - 380.0) / 40.0) ** 2)
    return r, 0.03


def coat_solar_control(lam):  # double silver, neutral, about 70/40
    r = 0.06 + 0.87 * logistic(lam, 720.0, 35.0) + 0.05 * math.exp(-((lam - 400.0) / 35.0) ** 2)
    a = 0.15 if lam < 750 else 0.05
    return r, a


def coat_pyrolytic(lam):  # fluorine-doped tin oxide, hard coat
    r = 0.10 + 0.65 * logistic(lam, 1900.0, 400.0)
    return r, 0.05


def glass_spectrum(thickness_mm, coating=None):
    """Normal-incidence T, Rf, Rb per band of a pane, coating on the back."""
    out = []
    d = thickness_mm / 1000.0
    for lam in WAVELENGTHS:
        n = glass_index(lam)
        r = ((n - 1) / (n + 1)) ** 2
        tau = math.exp(-glass_absorption(lam) * d)
        if coating is None:
            t, rf, rb = slab(r, r, r, 1 - r, tau)
        else:
            rc, ac = coating(lam)
            t, rf, rb = slab(r, rc, rc, max(0.0, 1 - rc - ac), tau)
        out.append((t, rf, rb))
    return out


def solar_values(spectrum):
    return tuple(solar_average([b[i] for b in spectrum]) for i in range(3))


def laminated_angle_table(angles):
    """Solar T and R (both sides alike) of 3 mm + 0.38 mm PVB + 3 mm glass at
    each incidence angle: per band the mean of the s and p slabs, then solar
    weighting."""
    rows = []
    for angle in angles:
        cos_i = math.cos(math.radians(angle))
        if angle >= 90:
            rows.append((0.0, 1.0))
            continue
        ts, rs = [], []
        for lam in WAVELENGTHS:
            n = glass_index(lam)
            r_s, r_p, cos_t = fresnel(n, cos_i)
            # The interlayer's index (about 1.48) is close enough to the glass
            # that its inner interfaces are left out.
            tau = math.exp(-(glass_absorption(lam) * 0.006 + pvb_absorption(lam) * 0.00038) / cos_t)
            t_pol, r_pol = [], []
            for r in (r_s, r_p):
                t, rf, _ = slab(r, r, r, 1 - r, tau)
                t_pol.append(t)
                r_pol.append(rf)
            ts.append(sum(t_pol) / 2)
            rs.append(sum(r_pol) / 2)
        rows.append((solar_average(ts), solar_average(rs)))
    return rows


def effective_extinction(t_target, n, thickness_mm):
    """Extinction coefficient (1/m) that gives a slab of index n the solar
    transmittance t_target (bisection)."""
    r = ((n - 1) / (n + 1)) ** 2
    lo, hi = 0.0, 1000.0
    for _ in range(200):
        mid = (lo + hi) / 2
        tau = math.exp(-mid * thickness_mm / 1000.0)
        t = (1 - r) ** 2 * tau / (1 - r * r * tau * tau)
        lo, hi = (mid, hi) if t > t_target else (lo, mid)
    return (lo + hi) / 2


# ------------------------------------------------------------- glasses
UNCOATED_E = "83.7"
SPECTRAL_GLASSES = [
    # name, thickness, coating, front emissivity, back emissivity, class, text
    ("Clear_4_SD", 4, None, UNCOATED_E, UNCOATED_E, 0, "Clear float glass 4 mm"),
    ("Clear_6_SD", 6, None, UNCOATED_E, UNCOATED_E, 0, "Clear float glass 6 mm"),
    ("LowE_4_SD", 4, coat_low_e, UNCOATED_E, "3.7", 1,
     "Low-emissivity glass 4 mm, single-silver coating on the back face"),
    ("SolarCtrl_6_SD", 6, coat_solar_control, UNCOATED_E, "2.5", 1,
     "Solar-control glass 6 mm, double-silver coating on the back face"),
]


def band_file_name(glass):
    """clear_4.txt for the glass Clear_4_SD."""
    return glass.lower().removesuffix("_sd") + ".txt"


def pct(x):
    return round(100.0 * x)


def glass_rows():
    """Rows of Glasstp.INP as (fields 1..8, block1, block2, block3, spectral?)."""
    spectra = {name: glass_spectrum(th, coat) for name, th, coat, *_ in SPECTRAL_GLASSES}
    solar = {name: solar_values(s) for name, s in spectra.items()}
    pyro = solar_values(glass_spectrum(4, coat_pyrolytic))

    def fixed(name, e_front, e_back, values):
        t, rf, rb = (pct(v) for v in values)
        return [name, e_front, e_back, "3", str(t), str(rf), str(rb), "0"], None

    rows = []
    rows.append(fixed("Float_4", UNCOATED_E, UNCOATED_E, solar["Clear_4_SD"]))
    rows.append(fixed("Float_6", UNCOATED_E, UNCOATED_E, solar["Clear_6_SD"]))
    rows.append(fixed("LowE_4", UNCOATED_E, "3.7", solar["LowE_4_SD"]))
    rows.append(fixed("LowE_hard_4", UNCOATED_E, "15", pyro))
    rows.append(fixed("SolarCtrl_6", UNCOATED_E, "2.5", solar["SolarCtrl_6_SD"]))

    # Laminated 33.1 as an angle table of 11 rows, 0 to 90 degrees.
    angles = [9 * k for k in range(11)]
    table = laminated_angle_table(angles)
    t_block = [num(100 * t, 1) for t, _ in table]
    r_block = [num(100 * r, 1) for _, r in table]
    rows.append((["Laminated_33_1", UNCOATED_E, UNCOATED_E, "1", "0", "0", "0", "11"],
                 (t_block, r_block, r_block)))

    # Clear 6 mm as optical constants: n at 550 nm to two decimals (the
    # engines' window library carries two), extinction fitted to the solar
    # transmittance of the spectral model.
    n_slab = round(glass_index(550.0), 2)
    ext = effective_extinction(solar["Clear_6_SD"][0], n_slab, 6.0)
    rows.append((["Float_6_Fresnel", UNCOATED_E, UNCOATED_E, "2", "6", num(n_slab, 2), num(ext, 1), "0"], None))

    template_count = len(rows)

    for name, _th, _coat, e_front, e_back, _cls, _text in SPECTRAL_GLASSES:
        t, rf, rb = solar[name]
        rows.append(([name, e_front, e_back, "4", num(100 * t, 1), num(100 * rf, 1), num(100 * rb, 1), "1"], None))

    t1, rf1, rb1 = SMART_STATES[0][1:]
    rows.append((["Electrochromic_6", UNCOATED_E, "16", "5", t1, rf1, rb1, "0"], None))
    return rows, template_count, spectra, solar


# Switchable glass: threshold W/m2, T, Rf, Rb in percent of each state.
SMART_STATES = [("200", "38", "12", "14"),   # bleached
                ("200", "3", "8", "12")]     # fully coloured


def glass_lines(rows):
    lines = []
    for header, blocks in rows:
        lines.append("".join(f + "\t" for f in header))
        for b in range(3):
            values = list(blocks[b]) if blocks else []
            slots = (values + [""] * 11)[:11] + [""]  # slots 1..11 and slot 15
            lines.append("".join(v + "\t" for v in slots))
    return lines


def spectral_file_lines(name, text, thickness, cls, spectrum, solar):
    t, rf, rb = solar
    return [
        f"{name}: {text}",
        f"Thickness {thickness} mm; values for normal incidence, fractions.",
        "Modelled spectrum (slab model of soda-lime float glass and coating),",
        "on the wavelength grid of SunSpectra.dat, band for band.",
        "Line 7: coating class, solar transmittance, front and back reflectance.",
        "Front = uncoated face; back = coated face.",
        f"{cls} {t:.4f} {rf:.4f} {rb:.4f}",
        "wavelength_nm transmittance reflectance_front reflectance_back",
    ] + [f"{lam} {bt:.4f} {brf:.4f} {brb:.4f}" for lam, (bt, brf, brb) in zip(WAVELENGTHS, spectrum)]


# ---------------------------------------------------------------- gases
GASES = [
    # name, molar mass kg/kmol, k = a + bT, mu = a + bT, cp = a + bT (ISO 15099 B.1)
    ("Air", 28.97, (2.873e-3, 7.760e-5), (3.723e-6, 4.940e-8), (1002.7370, 1.2324e-2)),
    ("Argon", 39.948, (2.285e-3, 5.149e-5), (3.379e-6, 6.451e-8), (521.9285, 0.0)),
    ("Krypton", 83.80, (9.443e-4, 2.826e-5), (2.213e-6, 7.777e-8), (248.0907, 0.0)),
    ("Xenon", 131.30, (4.538e-4, 1.723e-5), (1.069e-6, 7.414e-8), (158.3397, 0.0)),
]


def sig(x, digits=5):
    """Short text of x that the gas dialog's number check accepts: a plain
    decimal, or mantissa, "e", sign and exponent without a leading zero."""
    if x == 0:
        return "0"
    if 1e-3 <= abs(x) < 1e5:
        text = f"{x:.{digits}g}"
        if "e" not in text:
            return text
    mantissa, exponent = f"{x:.{digits - 1}e}".split("e")
    mantissa = mantissa.rstrip("0").rstrip(".")
    e = int(exponent)
    return f"{mantissa}e{'-' if e < 0 else '+'}{abs(e)}"


def gas_fields(name, molar, k, mu, cp):
    t_ref = 283.15  # 10 C
    kelvin0 = 273.15

    def lin(ab):
        a, b = ab
        return a + b * kelvin0, b

    def rho(temp):
        return 101325.0 * molar / (8314.462618 * temp)

    def prandtl(temp):
        return (mu[0] + mu[1] * temp) * (cp[0] + cp[1] * temp) / (k[0] + k[1] * temp)

    k0, dk = lin(k)
    u0, du = lin(mu)
    drho = (rho(t_ref + 0.5) - rho(t_ref - 0.5))
    rho0 = rho(t_ref) - 10.0 * drho
    dpr = (prandtl(t_ref + 0.5) - prandtl(t_ref - 0.5))
    pr0 = prandtl(t_ref) - 10.0 * dpr
    values = [k0, dk, u0, du, rho0, drho, pr0, dpr]
    fields = [name] + [sig(v) for v in values]
    for f in fields[1:]:
        assert len(f) <= 11, f
    return fields


# --------------------------------------------------------- window types
def wt(name, panes, gaps):
    """Fields 1..20 of a window type: panes (glass, reversed), gaps (mm, gas)."""
    f = [""] * 20
    f[0] = name
    f[1] = str(len(panes))
    for i, (glass, reversed_) in enumerate(panes, start=1):
        f[4 * i - 2] = glass
        f[4 * i - 1] = "Yes" if reversed_ else "No"
    for i, (width, gas) in enumerate(gaps, start=1):
        f[4 * i] = str(width)
        f[4 * i + 1] = gas
    assert len(name) <= 30 and " " not in name, name
    assert len(gaps) == len(panes) - 1
    return f


TEMPLATE_WINDOW_TYPES = [
    wt("Double_clear_4-12-4_air", [("Float_4", 0), ("Float_4", 0)], [(12, "Air")]),
    wt("Single_clear_4", [("Float_4", 0)], []),
    wt("Single_clear_6", [("Float_6", 0)], []),
    wt("Double_lowe_4-16-4_argon", [("LowE_4", 0), ("Float_4", 0)], [(16, "Argon")]),
    wt("Double_solar_6-16-4_argon", [("SolarCtrl_6", 0), ("Float_4", 0)], [(16, "Argon")]),
    wt("Double_hardlowe_4-15-4_air", [("Float_4", 0), ("LowE_hard_4", 1)], [(15, "Air")]),
    wt("Triple_clear_4-12-4-12-4_air", [("Float_4", 0)] * 3, [(12, "Air"), (12, "Air")]),
    wt("Triple_lowe_4-16-4-16-4_argon", [("LowE_4", 0), ("Float_4", 0), ("LowE_4", 1)],
       [(16, "Argon"), (16, "Argon")]),
    wt("Triple_lowe_4-12-4-12-4_kr", [("LowE_4", 0), ("Float_4", 0), ("LowE_4", 1)],
       [(12, "Krypton"), (12, "Krypton")]),
    wt("Triple_lowe_4-8-4-8-4_xenon", [("LowE_4", 0), ("Float_4", 0), ("LowE_4", 1)],
       [(8, "Xenon"), (8, "Xenon")]),
    wt("Double_lam_4-16-6.4_argon", [("LowE_4", 0), ("Laminated_33_1", 0)], [(16, "Argon")]),
    wt("Double_fresnel_6-12-6_air", [("Float_6_Fresnel", 0), ("Float_6_Fresnel", 0)], [(12, "Air")]),
    wt("Coupled_4-30-4_air", [("Float_4", 0), ("Float_4", 0)], [(30, "Air")]),
    wt("Coupled_4-30-4-12-4_lowe", [("Float_4", 0), ("Float_4", 0), ("LowE_4", 1)],
       [(30, "Air"), (12, "Argon")]),
]
PROJECT_WINDOW_TYPES = TEMPLATE_WINDOW_TYPES + [
    wt("SD_clear_4-12-4_air", [("Clear_4_SD", 0), ("Clear_4_SD", 0)], [(12, "Air")]),
    wt("SD_lowe_4-16-4_argon", [("LowE_4_SD", 0), ("Clear_4_SD", 0)], [(16, "Argon")]),
    wt("SD_solar_6-16-4_argon", [("SolarCtrl_6_SD", 0), ("Clear_4_SD", 0)], [(16, "Argon")]),
    wt("SD_triple_lowe_4-16-4-16-4_ar", [("LowE_4_SD", 0), ("Clear_4_SD", 0), ("LowE_4_SD", 1)],
       [(16, "Argon"), (16, "Argon")]),
    wt("Electrochromic_6-16-4_argon", [("Electrochromic_6", 0), ("LowE_4", 1)], [(16, "Argon")]),
]


def window_type_lines(types):
    # The window-type editor's writer: number, TAB, fields 1..20 joined by TABs.
    return [f"{n}\t" + "\t".join(fields) for n, fields in enumerate(types, start=1)]


# ------------------------------------------------------------ suppliers
# Supplier entries of ProgramText.Dat: number, name, address, phone, e-mail,
# home page. Number 1 is the user's own library.
SUPPLIERS = [
    (1, "!My_sunshades", "-", "-", "-", "-"),
    (2, "Varnolt Solskydd", "Markisvägen 4 SE-000 01 Exempelby", "+46 (0)00 000 01",
     "info@varnolt.example.org", "https://example.org/varnolt/"),
    (3, "Brisvik Persienner", "Lamellgatan 12 SE-000 02 Exempelstad", "+46 (0)00 000 02",
     "kontakt@brisvik.example.org", "https://example.org/brisvik/"),
    (4, "Kelmora Textil", "Vävargränd 7 SE-000 03 Exempelholm", "+46 (0)00 000 03",
     "order@kelmora.example.org", "https://example.org/kelmora/"),
    (5, "Tundral Film", "Folievägen 21 SE-000 04 Exempeltorp", "+46 (0)00 000 04",
     "film@tundral.example.org", "https://example.org/tundral/"),
    (6, "Ostmark Luckor", "Luckstigen 3 SE-000 05 Exempelvik", "+46 (0)00 000 05",
     "info@ostmark.example.org", "https://example.org/ostmark/"),
]


def ext_simple(t, a, e):
    """Awnings, PV awnings, shutters: T, absorptance (or reflectance for the
    shutter, see below), the rest, long-wave reflectance and emittance; the
    back side repeats the front side."""
    side = [t, 0, a, 0, 100 - t - a, 0, 100 - e, e]
    return side + side


def ext_slats(a, e):
    side = [0, 0, a, 0, 100 - a, 0, 100 - e, e]
    return side + side


def ext_screen(openness, t_diffuse, a, e):
    side = [t_diffuse, 0, a, 0, 100 - openness - t_diffuse - a, 0, 100 - e, e]
    return side + side


def layer(front, back):
    """Between-pane and interior layers: per side total T with its direct
    part, total R with its specular part, long-wave T and emittance."""
    def side(t, t_dir, r, r_spec, lw_t, e):
        return [t_dir, t - t_dir, r_spec, r - r_spec, 100 - t - r, lw_t, 100 - lw_t - e, e]
    return side(*front) + side(*back)


# Products per supplier: kind, position, model, name, geometry (or None), optics.
PRODUCTS = {
    1: [
        (1, 1, 2, "My awning", None, ext_simple(8, 40, 88)),
        (5, 3, 2, "My light screen", None, layer((18, 5, 60, 0, 5, 88), (18, 5, 60, 0, 5, 88))),
        (6, 3, 2, "My white roller blind", None, layer((12, 0, 72, 0, 0, 88), (12, 0, 72, 0, 0, 88))),
    ],
    2: [
        (1, 1, 2, "Varnolt Awning White", None, ext_simple(18, 12, 88)),
        (1, 1, 2, "Varnolt Awning Beige", None, ext_simple(12, 30, 88)),
        (1, 1, 2, "Varnolt Awning Grey", None, ext_simple(6, 62, 90)),
        (1, 1, 2, "Varnolt Awning Dark", None, ext_simple(3, 84, 90)),
        (2, 1, 2, "Varnolt Italian Beige", None, ext_simple(12, 30, 88)),
        (2, 1, 2, "Varnolt Italian Grey", None, ext_simple(6, 62, 90)),
        (6, 1, 2, "Varnolt PV Awning", None, ext_simple(10, 84, 88)),
        (5, 1, 2, "Varnolt Screen 3 Black", (3, 0, 0, 0), ext_screen(3, 2, 92, 90)),
        (5, 1, 2, "Varnolt Screen 5 Grey", (5, 0, 0, 0), ext_screen(5, 6, 66, 89)),
        (5, 1, 2, "Varnolt Screen 10 White", (10, 0, 0, 0), ext_screen(10, 14, 18, 88)),
    ],
    3: [
        (3, 1, 1, "Brisvik Facade 80 Alu", (90, 80, 72, 0), ext_slats(35, 85)),
        (3, 1, 1, "Brisvik Facade 80 Grey", (90, 80, 72, 0), ext_slats(70, 88)),
        (3, 1, 1, "Brisvik Facade 60 White", (90, 60, 52, 0), ext_slats(25, 88)),
        (4, 1, 1, "Brisvik Louvre 200", (90, 200, 180, 0), ext_slats(40, 85)),
        (4, 1, 1, "Brisvik Louvre 300 Dark", (90, 300, 270, 0), ext_slats(75, 88)),
        (3, 2, 1, "Brisvik Midpane 12 Wh", (0, 12, 10, 0),
         layer((0, 0, 75, 5, 0, 88), (0, 0, 75, 5, 0, 88))),
        (3, 2, 1, "Brisvik Midpane 16 Grey", (0, 16, 14, 0),
         layer((0, 0, 45, 3, 0, 89), (0, 0, 45, 3, 0, 89))),
        (3, 3, 1, "Brisvik Interior 25 Wh", (0, 25, 21, 0),
         layer((0, 0, 70, 5, 0, 88), (0, 0, 70, 5, 0, 88))),
        (3, 3, 1, "Brisvik Interior 25 Alu", (0, 25, 21, 0),
         layer((0, 0, 60, 30, 0, 30), (0, 0, 60, 30, 0, 30))),
    ],
    4: [
        (5, 2, 2, "Kelmora Midscreen Grey", None, layer((10, 3, 20, 0, 3, 89), (10, 3, 20, 0, 3, 89))),
        (8, 2, 2, "Kelmora Midpleat White", None, layer((30, 0, 55, 0, 0, 88), (30, 0, 55, 0, 0, 88))),
        (6, 2, 2, "Kelmora Midroller White", None, layer((15, 0, 70, 0, 0, 88), (15, 0, 70, 0, 0, 88))),
        (5, 3, 2, "Kelmora Screen 3 White", None, layer((16, 3, 64, 0, 3, 88), (16, 3, 64, 0, 3, 88))),
        (5, 3, 2, "Kelmora Screen 5 Grey", None, layer((9, 5, 25, 0, 5, 89), (9, 5, 25, 0, 5, 89))),
        (8, 3, 2, "Kelmora Pleat White", None, layer((28, 0, 58, 0, 0, 88), (28, 0, 58, 0, 0, 88))),
        (8, 3, 2, "Kelmora Pleat Alu Back", None, layer((8, 0, 60, 0, 0, 88), (8, 0, 72, 0, 0, 20))),
        (6, 3, 2, "Kelmora Roller White", None, layer((14, 0, 72, 0, 0, 88), (14, 0, 72, 0, 0, 88))),
        (6, 3, 2, "Kelmora Roller Blackout", None, layer((0, 0, 76, 0, 0, 88), (0, 0, 8, 0, 0, 90))),
    ],
    5: [
        (7, 2, 2, "Tundral Loose Silver", None, layer((20, 20, 60, 55, 0, 40), (20, 20, 50, 45, 0, 45))),
        (7, 3, 2, "Tundral Loose Neutral", None, layer((45, 45, 30, 25, 0, 60), (45, 45, 25, 20, 0, 60))),
        (9, 2, 2, "Tundral Film Silver 20", None, layer((20, 20, 58, 58, 0, 85), (20, 20, 40, 40, 0, 85))),
        (9, 3, 2, "Tundral Film Neutral 50", None, layer((50, 50, 22, 22, 0, 85), (50, 50, 18, 18, 0, 85))),
    ],
    6: [
        (7, 1, 2, "Ostmark Shutter Alu", (0.15, 0, 0, 0), ext_simple(0, 40, 85)),
        (7, 1, 2, "Ostmark Shutter Wood", (0.22, 0, 0, 0), ext_simple(0, 35, 90)),
        (7, 1, 2, "Ostmark Shutter Perfor.", (0.08, 0, 0, 0), ext_simple(8, 40, 85)),
    ],
}

# Swedish names of the user's own products (SV_Corvane.LIB).
OWN_NAMES_SV = {"My awning": "Min markis", "My light screen": "Min ljusa screen",
                "My white roller blind": "Min vita rullgardin"}


def value_text(v):
    return num(float(v), 3)


def product_line(kind, position, pid, model, name, geometry, optics, import_style):
    assert len(name) <= 23 and "'" not in name and "," not in name, name
    count = 20 if geometry is not None else 16
    values = ([value_text(g) for g in geometry] if geometry is not None else []) + [value_text(o) for o in optics]
    if import_style:
        # As the company import leaves a line in the supplier's library.
        head = f"{kind} , {position}, {pid}, {model},2,'{name}',{count},"
        return head + ",".join(values)
    # As the device forms write the user's own library.
    def w(v):
        return f" {v} " if not str(v).startswith("-") else f"{v} "
    geo = "".join(value_text(g) + "," for g in geometry) if geometry is not None else ""
    opt = ",".join(w(value_text(o)) for o in optics)
    return f"{w(kind)},{w(position)},{w(pid)},{w(model)},{w(2)},'{name}',{w(count)},{geo}{opt}"


def library_file_name(name):
    return "Shades_" + name.replace(" ", "_") + ".Lib"


def supplier_libraries():
    files = {}
    counts = {}
    for number, name, *_ in SUPPLIERS:
        own = number == 1
        lines = []
        for type_number, (kind, position, model, pname, geometry, optics) in enumerate(PRODUCTS[number], start=1):
            pid = number * 1000 + type_number
            lines.append(product_line(kind, position, pid, model, pname, geometry, optics, not own))
        files[library_file_name(name)] = lines
        counts[number] = 0 if own else len(lines)
    return files, counts


def own_master_list(names):
    lines = []
    for type_number, (kind, position, model, pname, geometry, optics) in enumerate(PRODUCTS[1], start=1):
        lines.append(product_line(kind, position, 1000 + type_number, model, names.get(pname, pname),
                                  geometry, optics, False))
    return lines


def group_library():
    lines = ["Group library of the project shade: one block per slatted exterior product."]
    for number, name, *_ in SUPPLIERS:
        for type_number, (kind, position, _m, pname, geometry, _o) in enumerate(PRODUCTS[number], start=1):
            if position == 1 and kind in (3, 4):
                lines.append(f"#{number * 1000 + type_number}")
                lines.append(f"name,{pname}")
                lines.append(f"slat width mm,{value_text(geometry[1])}")
                lines.append(f"slat distance mm,{value_text(geometry[2])}")
    return lines


# Ground kinds: Swedish name, English name, reflectance in percent. Typical
# albedos (Duffie & Beckman, Solar Engineering of Thermal Processes, and
# ASHRAE Fundamentals, solar energy chapter). The first kind is the one the
# user may edit.
GROUND_KINDS = [
    ("Användardefinierad", "User defined", "20"),
    ("Gräs", "Grass", "20"),
    ("Nysnö", "Fresh snow", "80"),
    ("Gammal snö", "Old snow", "55"),
    ("Asfalt", "Asphalt", "10"),
    ("Betong", "Concrete", "30"),
    ("Torr sand", "Dry sand", "35"),
    ("Barrskog", "Coniferous forest", "10"),
    ("Vatten", "Water", "7"),
    ("Bar jord", "Bare soil", "17"),
]


def program_text(counts):
    lines = [
        "1,https://example.org/corvane/updates/",
        "2,https://example.org/corvane/",
        "9,https://example.org/corvane/climate/",
    ]
    for number, name, address, phone, mail, home in SUPPLIERS:
        lines.append(f"{1000 + number}, {counts[number]},{name},{address},{phone},{mail},{home}")
    lines.append(f"1100,{len(GROUND_KINDS)},ground kinds: Swedish name,English name,reflectance %")
    for i, (sv, en, refl) in enumerate(GROUND_KINDS, start=1):
        lines.append(f"{1100 + i},{sv},{en},{refl}")
    return lines


def smart_state_lines():
    return ["Electrochromic_6",
            "Electrochromic glass 6 mm: state 1 bleached, state 2 coloured (threshold W/m2, T, Rf, Rb %)",
            "2"] + ["\t".join(state) for state in SMART_STATES]


def main():
    rows, template_count, spectra, solar = glass_rows()
    write(os.path.join(SHADE, "Glasstp.INP"), glass_lines(rows))
    write(os.path.join(LIBRARY, "GLASSTP.INP"), glass_lines(rows[:template_count]))

    gas_lines = ["".join(f + "\t" for f in gas_fields(*g)) for g in GASES]
    write(os.path.join(SHADE, "Gastp.INP"), gas_lines)
    write(os.path.join(LIBRARY, "GASTP.INP"), gas_lines)

    write(os.path.join(SHADE, "Wndtp.LIB"), window_type_lines(PROJECT_WINDOW_TYPES))
    write(os.path.join(LIBRARY, "Wndtp.LIB"), window_type_lines(TEMPLATE_WINDOW_TYPES))

    write(os.path.join(SHADE, "SmartWState.dat"), smart_state_lines())

    write(os.path.join(BANDS, "solar_irradiance.txt"),
          [f"{lam} {e:.4f}" for lam, e in zip(WAVELENGTHS, SUN)])
    for name, thickness, _coat, _ef, _eb, cls, text in SPECTRAL_GLASSES:
        write(os.path.join(BANDS, band_file_name(name)),
              spectral_file_lines(name, text, thickness, cls, spectra[name], solar[name]))

    files, counts = supplier_libraries()
    for file_name, lines in files.items():
        write(os.path.join(SHADE, file_name), lines)
    write(os.path.join(SHADE, "SV_Corvane.LIB"), own_master_list(OWN_NAMES_SV))
    write(os.path.join(SHADE, "EN_Corvane.LIB"), own_master_list({}))
    write(os.path.join(SHADE, "CorvaneGrp.Lib"), group_library())
    write(os.path.join(LIBRARY, "ProgramText.Dat"), program_text(counts))

    # The material template of a new project is the project shade's own
    # material library (its built-in materials 1..47), copied byte for byte.
    opaque = os.path.join(SHADE, "OPAQUE.LIB")
    if os.path.exists(opaque):
        with open(opaque, "rb") as src, open(os.path.join(LIBRARY, "OPAQUE.LIB"), "wb") as dst:
            dst.write(src.read())


if __name__ == "__main__":
    main()
