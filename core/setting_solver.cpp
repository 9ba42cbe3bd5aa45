#include "core/setting_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/flow.h"
#include "core/kv_eval.h"
#include "core/number_format.h"

namespace core {
namespace {

// A window holds at most 2 * kHalfWindow nodes, so the interval's polynomial has at most this
// degree.
constexpr int kMaxDegree = 2 * kHalfWindow - 1;

double Kv(const ValveSize* size, float position) {
    return GetKvUncached(size, position, kHalfWindow);
}

// A polynomial in u on [0, 1], lowest coefficient first.
struct Polynomial {
    int degree = 0;
    double c[kMaxDegree + 1] = {};

    double operator()(double u) const {
        double r = c[degree];
        for (int k = degree - 1; k >= 0; --k) {
            r = r * u + c[k];
        }
        return r;
    }

    Polynomial Derivative() const {
        Polynomial d;
        d.degree = std::max(0, degree - 1);
        for (int k = 1; k <= degree; ++k) {
            d.c[k - 1] = c[k] * k;
        }
        return d;
    }
};

// The table of a size in double, with every divided difference a window of GetKv can need, so
// that each interval's polynomial is read off instead of being built from scratch.
class NewtonTable {
  public:
    explicit NewtonTable(const ValveSize* size)
        : m_n(size->pointCount),
          m_orders(std::min(m_n, kMaxDegree + 1)),
          m_x(static_cast<std::size_t>(m_n)),
          m_d(static_cast<std::size_t>(m_n * m_orders)) {
        for (int j = 0; j < m_n; ++j) {
            m_x[j] = PositionFromHundredths(size->positions[j]);
            D(0, j) = GetPointKv(size, j);
        }
        for (int k = 1; k < m_orders; ++k) {
            for (int j = 0; j + k < m_n; ++j) {
                D(k, j) = (D(k - 1, j + 1) - D(k - 1, j)) / (m_x[j + k] - m_x[j]);
            }
        }
    }

    int Count() const { return m_n; }
    float Position(int j) const { return static_cast<float>(m_x[j]); }
    double PointKv(int j) const { return D(0, j); }

    // The characteristic between table points i and i + 1 as a polynomial in
    // u = (p - x_i) / width: the Newton polynomial through the window GetKv uses there, in double.
    // It only locates the turning points; every Kv the solver compares is GetKv's own.
    Polynomial IntervalPolynomial(int i) const {
        const int h = i + 1;
        const int first = std::max(0, h - kHalfWindow);
        const int m = std::min(m_n, h + kHalfWindow) - first;
        const double a = m_x[i];
        const double w = m_x[i + 1] - a;
        // Horner on the Newton form with p = a + w u: q = q * (w u + a - x_k) + c_k. The loops
        // run over every coefficient, zeros included, so that they unroll.
        Polynomial q;
        q.degree = m - 1;
        q.c[0] = D(m - 1, first);
        for (int k = m - 2; k >= 0; --k) {
            const double shift = a - m_x[first + k];
            for (int j = kMaxDegree; j > 0; --j) {
                q.c[j] = q.c[j] * shift + q.c[j - 1] * w;
            }
            q.c[0] = q.c[0] * shift + D(k, first);
        }
        return q;
    }

  private:
    double& D(int k, int j) { return m_d[static_cast<std::size_t>(k * m_n + j)]; }
    double D(int k, int j) const { return m_d[static_cast<std::size_t>(k * m_n + j)]; }

    int m_n;
    int m_orders;
    std::vector<double> m_x;
    std::vector<double> m_d;  // m_orders rows of divided differences of rising order
};

// Whether the polynomial is monotone on [0, 1]: its Bernstein coefficients are, so its
// derivative's are all of one sign. Most intervals of a valve's characteristic pass this test.
bool IsMonotone(const Polynomial& q) {
    // kRatio[d][i][j] = C(i, j) / C(d, j), the power-to-Bernstein conversion of degree d.
    static constexpr auto kRatio = [] {
        std::array<std::array<std::array<double, kMaxDegree + 1>, kMaxDegree + 1>, kMaxDegree + 1>
            ratio{};
        double binomial[kMaxDegree + 1][kMaxDegree + 1] = {};
        for (int i = 0; i <= kMaxDegree; ++i) {
            binomial[i][0] = binomial[i][i] = 1.0;
            for (int j = 1; j < i; ++j) {
                binomial[i][j] = binomial[i - 1][j - 1] + binomial[i - 1][j];
            }
        }
        for (int d = 0; d <= kMaxDegree; ++d) {
            for (int i = 0; i <= d; ++i) {
                for (int j = 0; j <= i; ++j) {
                    ratio[d][i][j] = binomial[i][j] / binomial[d][j];
                }
            }
        }
        return ratio;
    }();
    // The coefficients above q.degree are zero, so the Bernstein form of the highest degree is
    // q's, degree-elevated: still monotone when q's own is, and the loops have a fixed length.
    const auto& ratio = kRatio[kMaxDegree];
    double b[kMaxDegree + 1];
    for (int i = 0; i <= kMaxDegree; ++i) {
        b[i] = 0.0;
        for (int j = 0; j <= i; ++j) {
            b[i] += ratio[i][j] * q.c[j];
        }
    }
    bool rising = true;
    bool falling = true;
    for (int i = 0; i < kMaxDegree; ++i) {
        rising &= b[i + 1] >= b[i];
        falling &= b[i + 1] <= b[i];
    }
    return rising || falling;
}

// The roots of q inside (0, 1), ascending, found between the roots of its derivative; returns
// their count. A double root that does not change sign is not reported.
int RootsInUnitInterval(const Polynomial& q, double* roots) {
    if (q.degree <= 0) {
        return 0;
    }
    if (q.degree == 1) {
        if (q.c[1] == 0.0) {
            return 0;
        }
        const double u = -q.c[0] / q.c[1];
        roots[0] = u;
        return u > 0.0 && u < 1.0 ? 1 : 0;
    }
    double bounds[kMaxDegree + 2];
    int count = 1 + RootsInUnitInterval(q.Derivative(), bounds + 1);
    bounds[0] = 0.0;
    bounds[count++] = 1.0;
    int found = 0;
    for (int k = 0; k + 1 < count; ++k) {
        double lo = bounds[k];
        double hi = bounds[k + 1];
        double qLo = q(lo);
        const double qHi = q(hi);
        if (qHi == 0.0 && hi < 1.0) {
            roots[found++] = hi;
            continue;
        }
        if ((qLo < 0.0) == (qHi < 0.0) || qLo == 0.0) {
            continue;
        }
        // Halving [0, 1] 64 times is below a double's resolution there.
        for (int step = 0; step < 64 && lo < hi; ++step) {
            const double mid = 0.5 * (lo + hi);
            if (mid <= lo || mid >= hi) {
                break;
            }
            const double qMid = q(mid);
            if ((qMid < 0.0) == (qLo < 0.0)) {
                lo = mid;
                qLo = qMid;
            } else {
                hi = mid;
            }
        }
        roots[found++] = 0.5 * (lo + hi);
    }
    return found;
}

// Positions are non-negative floats, whose bit patterns order like their values, so bisection
// on the bits halves the number of floats left and ends at two neighbours.
std::uint32_t Bits(float position) {
    return std::bit_cast<std::uint32_t>(position);
}
float FromBits(std::uint32_t bits) {
    return std::bit_cast<float>(bits);
}

// What a solve needs of a size whatever the Kv: each interval's polynomial and the monotone
// pieces between its turning points with their Kv. It costs most of a solve, so it is kept per
// size and thread; the table is compared on every use, so that a size at the address of one
// freed never takes its pieces.
class SizePieces {
  public:
    struct Interval {
        Polynomial q;
        float a = 0.0f;
        float b = 0.0f;
        int count = 0;  // bounds of the monotone pieces; 0 where the interval is empty
        float bounds[kMaxDegree + 1] = {};
        double kvs[kMaxDegree + 1] = {};
    };

    explicit SizePieces(const ValveSize* size) { Build(size); }

    // Whether these are the pieces of the size's table as it is now.
    bool Of(const ValveSize* size) const {
        if (size != m_size || size->pointCount != static_cast<int>(m_positions.size())) {
            return false;
        }
        for (int j = 0; j < size->pointCount; ++j) {
            if (size->positions[j] != m_positions[static_cast<std::size_t>(j)] ||
                GetPointKv(size, j) != m_pointKv[static_cast<std::size_t>(j)]) {
                return false;
            }
        }
        return true;
    }

    void Build(const ValveSize* size) {
        m_size = size;
        m_positions.assign(size->positions, size->positions + size->pointCount);
        m_pointKv.resize(static_cast<std::size_t>(size->pointCount));
        for (int j = 0; j < size->pointCount; ++j) {
            m_pointKv[static_cast<std::size_t>(j)] = GetPointKv(size, j);
        }
        const NewtonTable table(size);
        const int n = table.Count();
        m_lowest = m_highest = table.PointKv(0);
        m_intervals.assign(static_cast<std::size_t>(std::max(0, n - 1)), Interval{});
        for (int i = 0; i + 1 < n; ++i) {
            Interval& v = m_intervals[static_cast<std::size_t>(i)];
            v.a = table.Position(i);
            v.b = table.Position(i + 1);
            if (!(v.b > v.a)) {
                continue;
            }
            v.bounds[v.count] = v.a;
            v.kvs[v.count++] = table.PointKv(i);
            v.q = table.IntervalPolynomial(i);
            if (!IsMonotone(v.q)) {
                double turns[kMaxDegree];
                const int turnCount = RootsInUnitInterval(v.q.Derivative(), turns);
                for (int k = 0; k < turnCount; ++k) {
                    const float p =
                        static_cast<float>(v.a + (static_cast<double>(v.b) - v.a) * turns[k]);
                    if (p > v.bounds[v.count - 1] && p < v.b) {
                        v.bounds[v.count] = p;
                        v.kvs[v.count++] = Kv(size, p);
                    }
                }
            }
            v.bounds[v.count] = v.b;
            v.kvs[v.count++] = table.PointKv(i + 1);
            for (int k = 0; k < v.count; ++k) {
                m_lowest = std::min(m_lowest, v.kvs[k]);
                m_highest = std::max(m_highest, v.kvs[k]);
            }
        }
    }

    const std::vector<Interval>& Intervals() const { return m_intervals; }
    double Lowest() const { return m_lowest; }
    double Highest() const { return m_highest; }

  private:
    const ValveSize* m_size = nullptr;
    std::vector<std::uint16_t> m_positions;
    std::vector<double> m_pointKv;
    std::vector<Interval> m_intervals;
    double m_lowest = 0.0;
    double m_highest = 0.0;
};

// The pieces of a size, from this thread's cache of the sizes it solved last.
const SizePieces& PiecesOf(const ValveSize* size) {
    constexpr std::size_t kSlots = 128;
    thread_local std::array<std::unique_ptr<SizePieces>, kSlots> cache;
    auto& slot = cache[(reinterpret_cast<std::uintptr_t>(size) / sizeof(ValveSize)) % kSlots];
    if (slot == nullptr) {
        slot = std::make_unique<SizePieces>(size);
    } else if (!slot->Of(size)) {
        slot->Build(size);
    }
    return *slot;
}

class Solver {
  public:
    Solver(const ValveSize* size, double kv)
        : m_size(size), m_kv(kv), m_first(FirstSetting(size)), m_last(LastSetting(size)) {}

    KvCrossings Solve() {
        const SizePieces& pieces = PiecesOf(m_size);
        m_result.lowestKv = pieces.Lowest();
        m_result.highestKv = pieces.Highest();
        for (const SizePieces::Interval& v : pieces.Intervals()) {
            for (int k = 0; k + 1 < v.count; ++k) {
                SolvePiece(v.q, v.a, v.b, v.bounds[k], v.kvs[k] - m_kv, v.bounds[k + 1],
                           v.kvs[k + 1] - m_kv);
            }
        }
        std::vector<float>& settings = m_result.settings;
        std::sort(settings.begin(), settings.end());
        settings.erase(std::unique(settings.begin(), settings.end()), settings.end());
        m_result.outcome = settings.empty() ? SettingOutcome::kOutOfRange : SettingOutcome::kFound;
        return std::move(m_result);
    }

  private:
    void SolvePiece(const Polynomial& q, float a, float b, float lo, double fLo, float hi,
                    double fHi) {
        if (fLo == 0.0) {
            m_result.settings.push_back(lo);
        }
        if (fHi == 0.0) {
            m_result.settings.push_back(hi);
        }
        if (fLo == 0.0 || fHi == 0.0 || (fLo < 0.0) == (fHi < 0.0)) {
            return;
        }
        std::uint32_t loBits = Bits(lo);
        std::uint32_t hiBits = Bits(hi);
        NarrowWithPolynomial(q, a, b, loBits, fLo, hiBits, fHi);
        while (hiBits - loBits > 1) {
            const std::uint32_t midBits = loBits + (hiBits - loBits) / 2;
            const double fMid = Kv(m_size, FromBits(midBits)) - m_kv;
            if (fMid == 0.0) {
                m_result.settings.push_back(FromBits(midBits));
                return;
            }
            if ((fMid < 0.0) == (fLo < 0.0)) {
                loBits = midBits;
                fLo = fMid;
            } else {
                hiBits = midBits;
                fHi = fMid;
            }
        }
        const bool takeLo = std::fabs(fLo) <= std::fabs(fHi);
        m_result.settings.push_back(
            BestNeighbour(FromBits(takeLo ? loBits : hiBits), std::fabs(takeLo ? fLo : fHi)));
    }

    // Most of the bracket is cut away on the interval's polynomial, which costs a fraction of an
    // evaluation: it finds the crossing to within a few floats, and a galloping search on the
    // real evaluation then brackets it again, so the result depends on GetKv's values alone.
    void NarrowWithPolynomial(const Polynomial& q, float a, float b, std::uint32_t& loBits,
                              double& fLo, std::uint32_t& hiBits, double& fHi) const {
        const double width = static_cast<double>(b) - a;
        const auto g = [&](std::uint32_t bits) {
            return q((static_cast<double>(FromBits(bits)) - a) / width) - m_kv;
        };
        const bool loNegative = fLo < 0.0;
        std::uint32_t l = loBits;
        std::uint32_t h = hiBits;
        while (h - l > 1) {
            const std::uint32_t mid = l + (h - l) / 2;
            if ((g(mid) < 0.0) == loNegative) {
                l = mid;
            } else {
                h = mid;
            }
        }
        const auto f = [&](std::uint32_t bits) { return Kv(m_size, FromBits(bits)) - m_kv; };
        const double fl = f(l);
        if ((fl < 0.0) == loNegative && fl != 0.0) {
            // The crossing lies above l: gallop up until the sign changes.
            std::uint32_t from = l;
            double fFrom = fl;
            for (std::uint32_t step = 1;; step *= 2) {
                const std::uint32_t to = hiBits - from > step ? from + step : hiBits;
                const double fTo = to == hiBits ? fHi : f(to);
                if ((fTo < 0.0) != loNegative || fTo == 0.0 || to == hiBits) {
                    loBits = from;
                    fLo = fFrom;
                    hiBits = to;
                    fHi = fTo;
                    return;
                }
                from = to;
                fFrom = fTo;
            }
        }
        // The crossing lies at or below l: gallop down until the sign is fLo's again.
        std::uint32_t from = l;
        double fFrom = fl;
        for (std::uint32_t step = 1;; step *= 2) {
            const std::uint32_t to = from - loBits > step ? from - step : loBits;
            const double fTo = to == loBits ? fLo : f(to);
            if (((fTo < 0.0) == loNegative && fTo != 0.0) || to == loBits) {
                loBits = to;
                fLo = fTo;
                hiBits = from;
                fHi = fFrom;
                return;
            }
            from = to;
            fFrom = fTo;
        }
    }

    // The evaluation's rounding can make the curve not quite monotone at float resolution, so
    // the floats just outside the final bracket are compared too.
    float BestNeighbour(float p, double error) const {
        for (int step = 0; step < 8; ++step) {
            float best = p;
            for (const float next : {std::nextafter(p, 0.0f), std::nextafter(p, kMaxKvPosition)}) {
                if (next < m_first || next > m_last) {
                    continue;
                }
                const double nextError = std::fabs(Kv(m_size, next) - m_kv);
                if (nextError < error) {
                    best = next;
                    error = nextError;
                }
            }
            if (best == p) {
                break;
            }
            p = best;
        }
        return p;
    }

    const ValveSize* m_size;
    double m_kv;
    float m_first;
    float m_last;
    KvCrossings m_result;
};

std::string FormatKv(const ValveSize* size, double kv) {
    return FormatFixed(kv, GetKvDecimals(size));
}

}  // namespace

KvCrossings SettingsForKv(const ValveSize* size, double kv) {
    if (size->pointCount < 2) {
        KvCrossings result;
        result.outcome = SettingOutcome::kOnePoint;
        if (size->pointCount == 1) {
            result.lowestKv = result.highestKv = GetPointKv(size, 0);
        }
        return result;
    }
    return Solver(size, kv).Solve();
}

float FirstSetting(const ValveSize* size) {
    return size->pointCount > 0 ? PositionFromHundredths(size->positions[0]) : 0.0f;
}

float LastSetting(const ValveSize* size) {
    return size->pointCount > 0 ? PositionFromHundredths(size->positions[size->pointCount - 1])
                                : 0.0f;
}

int GetSettingDecimals(const ValveSize* size) {
    return GetPositionDecimals(size) == 2 ? 2 : 1;
}

float RoundSetting(const ValveSize* size, float setting) {
    if (size->pointCount <= 0) {
        return setting;
    }
    const double stepHundredths = GetSettingDecimals(size) == 2 ? 1.0 : 10.0;
    const double hundredths =
        std::round(static_cast<double>(setting) * 100.0 / stepHundredths) * stepHundredths;
    const double clamped =
        std::clamp<double>(hundredths, size->positions[0], size->positions[size->pointCount - 1]);
    return PositionFromHundredths(static_cast<unsigned>(clamped));
}

double OpeningFraction(const ValveSize* size, float setting) {
    const double first = FirstSetting(size);
    const double width = static_cast<double>(LastSetting(size)) - first;
    return width > 0.0 ? (setting - first) / width : 0.0;
}

SettingProposal ProposeSetting(const ValveSize* size, double flowLh, double dpKpa, double density) {
    SettingProposal result;
    result.kvRequired = RequiredKv(flowLh, dpKpa, density);
    result.crossings = SettingsForKv(size, result.kvRequired);
    if (!result.found()) {
        return result;
    }
    result.proposal = result.crossings.settings.front();
    result.proposalRounded = RoundSetting(size, result.proposal);
    result.kvAtRounded = Kv(size, result.proposalRounded);
    result.flowLhAtRounded = FlowFromKv(result.kvAtRounded, dpKpa, density);
    result.deviationPercent = (result.flowLhAtRounded - flowLh) / flowLh * 100.0;
    return result;
}

std::string NoSettingReason(const ValveSize* size, const KvCrossings& crossings, double kv) {
    switch (crossings.outcome) {
        case SettingOutcome::kFound:
            return "";
        case SettingOutcome::kOnePoint:
            return "the size has a single table point (Kv " + FormatKv(size, crossings.lowestKv) +
                   "), so no setting can be solved for";
        case SettingOutcome::kOutOfRange:
            break;
    }
    return "Kv " + FormatKv(size, kv) +
           " is out of range: between its first and last setting the size gives Kv " +
           FormatKv(size, crossings.lowestKv) + " to " + FormatKv(size, crossings.highestKv);
}

}  // namespace core
