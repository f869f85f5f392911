#!/usr/bin/env python3
"""Worked design examples for the engine tests, computed without the engine.

Run `python3 tests/engine/worked_examples.py` to print the rows of the tables in
design_examples_test.cpp. The formulas are the allowable-strength design checks of the wall
(shear, bending, deflection, tieback and embedment rules, lateral-torsional buckling, flexural
buckling of a compression member and their interaction), written out here from the design
rules, not from the C++ code; the section values are catalogue rows of data/shapes.csv.

Units: US in, ksi, kip, ft; SI mm, MPa, kN, m, with the catalogue's SI scales (Zx, Sx in
10^3 mm^3, Iy in 10^6 mm^4, J in 10^3 mm^4).
"""

import math
from fractions import Fraction

# Catalogue rows (data/shapes.csv): A, d, tw, tf, Ix, Zx, Sx, Iy, ry, J.
SHAPES = {
    "W14X48": dict(A=14.1, d=13.8, tw=0.340, tf=0.595, Ix=484, Zx=78.4, Sx=70.2, Iy=51.4,
                   ry=1.91, J=1.45),
    "W360X72": dict(A=9100, d=351, tw=8.64, tf=15.1, Ix=201, Zx=1280, Sx=1150, Iy=21.4,
                    ry=48.5, J=604),
}

# tan 30°, to the seven digits the unbonded-length rule states.
TAN30 = 0.5773503


def design(c):
    """All design values of one case (a dict of inputs)."""
    s = SHAPES[c["shape"]]
    si = c["units"] == "SI"
    E, fy = c["E"], c["fy"]
    A, Zx, Sx, Iy, ry, J = s["A"], s["Zx"], s["Sx"], s["Iy"], s["ry"], s["J"]
    ho = s["d"] - s["tf"]
    aw = s["d"] * s["tw"]
    out = {}

    # Shear: Vn/Ω = 0.6 fy Aw / 1.5 ≥ V (SI: kN → N).
    V = abs(c["V"]) * (1000 if si else 1)
    out["requiredAw"] = V * 1.5 / (0.6 * fy)
    # Bending: Mp/Ω = Zx fy / 1.67 ≥ M (US: kip-ft → kip-in; SI: kN-m → kN-mm / 10^3 mm^3
    # units, i.e. the result is in cm^3 = 10^3 mm^3).
    M = abs(c["M"])
    out["requiredZx"] = M * (12 if not si else 1000) * 1.67 / fy
    out["deflectionRatio"] = abs(c["delta"]) / c["allowedDelta"]

    # Tieback: force along the anchor, test load 133 %, unbonded length behind the 30° wedge.
    force = abs(c["R1"] / math.cos(math.radians(c["angle"])))
    out["tiebackForce"] = force
    out["testLoad"] = 1.33 * force
    out["unbonded"] = unbonded(si, c["b"])
    h = c["a"] + c["b"]
    out["embedment"] = 0.61 * h
    out["tschebotarioff"] = 0.53 * h

    # Lateral-torsional buckling. Work SI in mm and N·mm, then convert.
    if si:
        Sx_, Zx_, Iy_, J_ = Sx * 1e3, Zx * 1e3, Iy * 1e6, J * 1e3  # mm^3, mm^3, mm^4, mm^4
        Lb_ = c["Lb"] * 1000  # mm
    else:
        Sx_, Zx_, Iy_, J_ = Sx, Zx, Iy, J
        Lb_ = c["Lb"]  # in
    rts = math.sqrt(Iy_ * ho / (2 * Sx_))
    Lp = 1.76 * ry * math.sqrt(E / fy)
    jc = J_ / (Sx_ * ho)
    Lr = 1.95 * rts * E / (0.7 * fy) * math.sqrt(jc + math.sqrt(jc**2 + 6.76 * (0.7 * fy / E) ** 2))
    lam = Lb_ / rts
    FcrLTB = c["Cb"] * math.pi**2 * E / lam**2 * math.sqrt(1 + 0.078 * jc * lam**2)
    Mp = Zx_ * fy
    if Lb_ < Lp:
        Mn = Mp
    elif Lb_ < Lr:
        Mn = c["Cb"] * (Mp - (Mp - 0.7 * fy * Sx_) * (Lb_ - Lp) / (Lr - Lp))
    else:
        Mn = FcrLTB * Sx_
    # Mn never exceeds Mp, whichever range of Lb gives it.
    Mn = min(Mn, Mp)
    toMoment = 1e6 if si else 12  # N·mm → kN·m, kip·in → kip·ft
    out["rts"] = rts
    out["Lp"] = Lp / 1000 if si else Lp
    out["Lr"] = Lr / 1000 if si else Lr
    out["FcrLTB"] = FcrLTB
    out["MnOverOmega"] = Mn / 1.67 / toMoment

    # Compression member: flexural buckling.
    KLr = c["K"] * c["L"] * (1000 if si else 12) / ry
    Fe = math.pi**2 * E / KLr**2
    if KLr <= 4.71 * math.sqrt(E / fy):
        Fcr = 0.658 ** (fy / Fe) * fy
    else:
        Fcr = 0.877 * Fe
    Pc = Fcr * A / 1.67 / (1000 if si else 1)  # kN or kips
    out["KLr"], out["Fe"], out["FcrAxial"], out["PnOverOmega"] = KLr, Fe, Fcr, Pc

    # Interaction: the available flexural strength, already capped at the plastic moment.
    Mc = Mn / 1.67 / toMoment
    P = c["P"]
    r = P / Pc
    if r >= 0.2:
        out["combined"] = P / Pc + 8 / 9 * M / Mc
    else:
        out["combined"] = P / (2 * Pc) + M / Mc
    out["_r"], out["_branch"] = r, ("plastic" if Lb_ < Lp else "inelastic" if Lb_ < Lr else
                                    "elastic")
    out["_limit"] = 4.71 * math.sqrt(E / fy)
    return out


def unbonded(si, below):
    """Unbonded length: the wedge behind a 30° line plus 5 ft (1.52 m), at least 15 ft (4.6 m)."""
    if si:
        return max(below * TAN30 + 1.52, 4.6)
    return max(below * TAN30 + 5.0, 15.0)


# Inputs: V kips/kN, M kip-ft/kN-m, delta in/mm, R1 kips/kN, Lb in/m, L ft/m, P kips/kN.
COMMON_US = dict(units="US", shape="W14X48", E=29000, fy=50, allowedDelta=0.5, a=4)
COMMON_SI = dict(units="SI", shape="W360X72", E=200000, fy=345, allowedDelta=12.5, a=1.2)
CASES = [
    # Lb below Lp; inelastic column buckling; P/Pc < 0.2; unbonded length above its floor.
    dict(COMMON_US, what="US plastic", V=28.4, M=96.5, delta=0.31, R1=-41.7, angle=15, b=20,
         Lb=36, Cb=1, P=30, L=5, K=0.8),
    # Lp < Lb < Lr with Cb = 1.5: Cb·Mn above Mp, so Mn/Ω is capped at Mp/Ω; elastic
    # column buckling; P/Pc ≥ 0.2; unbonded length at its floor.
    dict(COMMON_US, what="US inelastic capped", V=15.2, M=40.1, delta=0.62, R1=-18.3, angle=20,
         b=11, Lb=120, Cb=1.5, P=45, L=20, K=1.0),
    # Lb above Lr; KL/r half a percent below 4.71·sqrt(E/fy); P/Pc just below 0.2.
    dict(COMMON_US, what="US elastic, just inelastic column, r just below 0.2", V=9.7, M=22.3,
         delta=0.12, R1=-12.9, angle=10, b=14, Lb=300, Cb=1, P=33.12, L=17.96, K=1.0),
    # Lp < Lb < Lr, Cb = 1; KL/r half a percent above the limit; P/Pc just above 0.2.
    dict(COMMON_US, what="US inelastic, just elastic column, r just above 0.2", V=21.0, M=61.8,
         delta=0.47, R1=-30.2, angle=25, b=26, Lb=150, Cb=1, P=32.80, L=18.14, K=1.0),
    dict(COMMON_SI, what="SI plastic", V=126, M=131, delta=7.9, R1=-185, angle=15, b=6,
         Lb=1.5, Cb=1, P=135, L=1.5, K=0.8),
    dict(COMMON_SI, what="SI inelastic capped", V=68, M=54, delta=15.7, R1=-81, angle=20, b=3,
         Lb=4, Cb=1.5, P=400, L=7, K=1.0),
    dict(COMMON_SI, what="SI elastic, just inelastic column, r just below 0.2", V=43, M=30,
         delta=3.1, R1=-57, angle=10, b=4.2, Lb=8, Cb=1, P=147.4, L=5.473, K=1.0),
    dict(COMMON_SI, what="SI inelastic, just elastic column, r just above 0.2", V=93, M=84,
         delta=11.9, R1=-134, angle=25, b=8, Lb=5, Cb=1, P=145.9, L=5.528, K=1.0),
]

OUTPUTS = ["requiredAw", "requiredZx", "deflectionRatio", "tiebackForce", "testLoad", "unbonded",
           "embedment", "tschebotarioff", "rts", "Lp", "Lr", "FcrLTB", "MnOverOmega", "KLr",
           "Fe", "FcrAxial", "PnOverOmega", "combined"]

# Four tiebacks with given reactions: force, test load and unbonded length of each.
TIEBACK_CASES = [
    dict(units="US", geometry=[3, 4, 6, 8, 10], reactions=[-12.4, -31.7, -27.9, -40.3],
         angles=[10, 15, 20, 30]),
    dict(units="SI", geometry=[1.0, 1.4, 2.2, 2.6, 3.5], reactions=[-61.0, -142.5, -128.3, -177.9],
         angles=[30, 20, 15, 10]),
]


def tiebacks(c):
    g = c["geometry"]
    rows = []
    for k in range(4):
        force = abs(c["reactions"][k] / math.cos(math.radians(c["angles"][k])))
        below = sum(g[k + 1:])  # wall between tieback k+1 and the excavation
        rows.append((force, 1.33 * force, unbonded(c["units"] == "SI", below)))
    h = sum(g)
    return rows, 0.61 * h, 0.53 * h


def three_moment_uniform(supports, L, w=1):
    """Exact reactions of a beam free at the top, on supports, pinned at L, load w (kips/ft)."""
    w = Fraction(w)
    x = [Fraction(s) for s in supports] + [Fraction(L)]
    spans = [x[i + 1] - x[i] for i in range(len(x) - 1)]
    n = len(x)
    M = [None] * n
    M[0] = -w * x[0] ** 2 / 2  # the cantilever hogs over the first support
    M[-1] = Fraction(0)  # the pin
    unknown = list(range(1, n - 1))
    size = len(unknown)
    A = [[Fraction(0)] * size for _ in range(size)]
    b = [Fraction(0)] * size
    for row, i in enumerate(unknown):
        l1, l2 = spans[i - 1], spans[i]
        b[row] = -w * (l1**3 + l2**3) / 4
        for j, coef in ((i - 1, l1), (i, 2 * (l1 + l2)), (i + 1, l2)):
            if j in unknown:
                A[row][unknown.index(j)] += coef
            else:
                b[row] -= coef * M[j]
    for c in range(size):
        for r in range(c + 1, size):
            q = A[r][c] / A[c][c]
            for j in range(c, size):
                A[r][j] -= q * A[c][j]
            b[r] -= q * b[c]
    for r in reversed(range(size)):
        M[unknown[r]] = (b[r] - sum(A[r][j] * M[unknown[j]] for j in range(r + 1, size))) / A[r][r]
    R = []
    for i in range(n):
        left = w * x[0] if i == 0 else w * spans[i - 1] / 2 - (M[i] - M[i - 1]) / spans[i - 1]
        right = 0 if i == n - 1 else w * spans[i] / 2 + (M[i + 1] - M[i]) / spans[i]
        R.append(-(left + right))
    return [float(r) for r in R]


def g(v):
    return f"{v:.10g}"


def main():
    print("// design cases: what, unit system, inputs (V, M, delta, R1, angle, b, Lb, Cb, P, L, K),")
    print("// then " + ", ".join(OUTPUTS))
    for c in CASES:
        o = design(c)
        print(f"// {o['_branch']} lateral-torsional buckling, P/Pc = {o['_r']:.5f}, "
              f"KL/r = {o['KLr']:.4f} against {o['_limit']:.4f}")
        inputs = [c[k] for k in ("V", "M", "delta", "R1", "angle", "b", "Lb", "Cb", "P", "L",
                                 "K")]
        print(f'{{"{c["what"]}", {1 if c["units"] == "US" else 2},')
        print(" {" + ", ".join(g(v) for v in inputs) + "},")
        print(" {" + ", ".join(g(o[k]) for k in OUTPUTS) + "}},")
    print("// tiebacks: (force, test load, unbonded length) of 1..4, embedment, Tschebotarioff")
    for c in TIEBACK_CASES:
        rows, emb, tsch = tiebacks(c)
        print("{" + ", ".join("{" + ", ".join(g(v) for v in r) + "}" for r in rows) +
              f"}}, {g(emb)}, {g(tsch)}")
    print("// uniform load of 1 on the default four-level wall (supports 1, 3, 6, 10; pin 16.5)")
    print(", ".join(f"{r:.6f}" for r in three_moment_uniform([1, 3, 6, 10], 16.5)))


if __name__ == "__main__":
    main()
