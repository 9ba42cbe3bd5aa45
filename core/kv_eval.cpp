#include "core/kv_eval.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace core {

namespace {

// The Newton window of one interval: its nodes and divided differences, at most 2 * 4 points.
constexpr int kMaxNodes = 8;

struct KvWindow {
    int m = 0;
    float x[kMaxNodes] = {};
    float c[kMaxNodes] = {};
};

// The one-entry coefficient cache; size == nullptr marks it empty. The interval's 16.16 bounds
// let a position strictly inside the cached interval skip the search: the search would give the
// same h and no table point.
struct KvCache {
    const ValveSize* size = nullptr;
    int h = 0;
    int halfWindow = 0;
    std::int64_t lowerFixed = 0;
    std::int64_t upperFixed = 0;
    KvWindow window;
};

KvCache g_kvCache;

// IsValidKvPosition for a value that is a float already.
bool InKvRange(float position) {
    return position >= 0.0f && position < kMaxKvPosition;
}

// 16.16 fixed point of a float position, rounded to the nearest 1/65536. Nodes go through the
// same conversion as the asked position, so a position made at a table point always matches it.
std::uint32_t ToFixed(float position) {
    return static_cast<std::uint32_t>(static_cast<double>(position) * 65536.0 + 0.5);
}

std::uint32_t NodeFixed(const ValveSize* size, int i) {
    return ToFixed(PositionFromHundredths(size->positions[i]));
}

// The smallest index whose node is at or above t, or n when every node is below it.
int FindInterval(const ValveSize* size, std::uint32_t t) {
    int lo = 0;
    int hi = size->pointCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (NodeFixed(size, mid) < t) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

// The same index, looked for first next to a previous one: the chart and the table move from
// one interval to the next, so a short walk usually finds it without the full search.
int FindIntervalNear(const ValveSize* size, std::uint32_t t, int start) {
    const int n = size->pointCount;
    int h = std::clamp(start, 0, n);
    for (int step = 0; step < 2; ++step) {
        const bool aboveLower = h == 0 || NodeFixed(size, h - 1) < t;
        const bool atOrBelowUpper = h == n || NodeFixed(size, h) >= t;
        if (aboveLower && atOrBelowUpper) {
            return h;
        }
        h += aboveLower ? 1 : -1;
    }
    return FindInterval(size, t);
}

// Nodes and Newton divided differences of the window around interval h. Every difference is
// rounded to float as it is stored, so a refilled window has exactly the coefficients of the
// first fill and the cached and uncached results agree.
void FillWindow(const ValveSize* size, int h, int halfWindow, KvWindow& window) {
    const int first = std::max(0, h - halfWindow);
    const int end = std::min(static_cast<int>(size->pointCount), h + halfWindow);
    const int m = end - first;
    float* x = window.x;
    float* c = window.c;
    for (int k = 0; k < m; ++k) {
        x[k] = PositionFromHundredths(size->positions[first + k]);
        c[k] = static_cast<float>(GetPointKv(size, first + k));
    }
    for (int j = 1; j < m; ++j) {
        for (int i = m - 1; i >= j; --i) {
            c[i] = (c[i] - c[i - 1]) / (x[i] - x[i - j]);
        }
    }
    window.m = m;
}

double EvaluateNewton(const KvWindow& window, float position) {
    const double p = position;
    double r = window.c[window.m - 1];
    for (int k = window.m - 2; k >= 0; --k) {
        r = r * (p - static_cast<double>(window.x[k])) + static_cast<double>(window.c[k]);
    }
    return r;
}

// The shared path of GetKv and GetKvUncached; a null cache computes into a local window.
double EvaluateKv(const ValveSize* size, float position, int halfWindow, KvCache* cache) {
    const int n = size->pointCount;
    if (n <= 0) {
        return 0.0;
    }
    if (!InKvRange(position)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    halfWindow = std::clamp(halfWindow, 1, kMaxNodes / 2);
    const std::uint32_t t = ToFixed(position);
    const bool sameSize = cache != nullptr && cache->size == size;
    const int h = sameSize ? FindIntervalNear(size, t, cache->h) : FindInterval(size, t);
    if (h < n && NodeFixed(size, h) == t) {
        return GetPointKv(size, h);
    }
    if (cache == nullptr) {
        KvWindow window;
        FillWindow(size, h, halfWindow, window);
        return EvaluateNewton(window, position);
    }
    if (cache->size != size || cache->h != h || cache->halfWindow != halfWindow) {
        FillWindow(size, h, halfWindow, cache->window);
        cache->size = size;
        cache->h = h;
        cache->halfWindow = halfWindow;
        cache->lowerFixed = h > 0 ? NodeFixed(size, h - 1) : -1;
        cache->upperFixed = h < n ? NodeFixed(size, h) : std::int64_t{1} << 32;
    }
    return EvaluateNewton(cache->window, position);
}

}  // namespace

float PositionFromHundredths(unsigned hundredths) {
    return static_cast<float>(static_cast<double>(hundredths) * static_cast<double>(0.01f));
}

Setting SettingFromDecimal(double decimal) {
    Setting setting;
    setting.decimal = decimal;
    setting.node = static_cast<float>(decimal);
    if (!(decimal >= 0.0 && decimal < static_cast<double>(kMaxKvPosition))) {
        return setting;
    }
    // Both 100.0 and the hundredths are exact doubles, so the quotient is the double nearest
    // to the decimal h/100: the same double that reading its text gives.
    const double hundredths = std::nearbyint(decimal * 100.0);
    if (hundredths / 100.0 == decimal) {
        setting.hundredths = static_cast<int>(hundredths);
        setting.node = PositionFromHundredths(static_cast<unsigned>(setting.hundredths));
    }
    return setting;
}

Setting SettingFromPosition(float position) {
    Setting setting;
    setting.decimal = position;
    setting.node = position;
    if (!InKvRange(position)) {
        return setting;
    }
    const double hundredths = std::nearbyint(static_cast<double>(position) * 100.0);
    if (PositionFromHundredths(static_cast<unsigned>(hundredths)) == position) {
        setting.hundredths = static_cast<int>(hundredths);
        setting.decimal = hundredths / 100.0;
    }
    return setting;
}

bool IsWithinTable(const ValveSize* size, const Setting& setting) {
    if (size == nullptr || size->pointCount <= 0) {
        return false;
    }
    const double first = size->positions[0] / 100.0;
    const double last = size->positions[size->pointCount - 1] / 100.0;
    return setting.decimal >= first && setting.decimal <= last;
}

bool IsValidKvPosition(double position) {
    // Checked again after rounding to float: a double just below the limit can round up to it.
    if (!(position >= 0.0 && position < static_cast<double>(kMaxKvPosition))) {
        return false;
    }
    return static_cast<float>(position) < kMaxKvPosition;
}

double GetKv(const ValveSize* size, float position, int halfWindow) {
    // The chart's neighbouring columns nearly always stay inside the cached interval.
    if (InKvRange(position)) {
        const std::uint32_t t = ToFixed(position);
        const KvCache& cache = g_kvCache;
        if (cache.size == size && cache.halfWindow == halfWindow && cache.lowerFixed < t &&
            t < cache.upperFixed) {
            return EvaluateNewton(cache.window, position);
        }
    }
    return EvaluateKv(size, position, halfWindow, &g_kvCache);
}

double GetKvUncached(const ValveSize* size, float position, int halfWindow) {
    return EvaluateKv(size, position, halfWindow, nullptr);
}

void ClearKvCache() {
    g_kvCache = KvCache{};
}

double GetLastKv(const ValveSize* size) {
    if (size->pointCount <= 0) {
        return 0.0;
    }
    return GetPointKv(size, size->pointCount - 1);
}

bool IsValidRowStep(int step) {
    return step == 0 || step == 10 || step == 20 || step == 50 || step == 100;
}

namespace {

class RowWriter {
  public:
    RowWriter(std::vector<float>& positions, std::vector<unsigned>& isPoint)
        : positions_(positions), isPoint_(isPoint) {}

    void Add(unsigned hundredths, unsigned isPoint) {
        const std::size_t index = static_cast<std::size_t>(count_);
        if (index >= positions_.size()) {
            positions_.resize(positions_.size() + kRowGrowth);
        }
        if (index >= isPoint_.size()) {
            isPoint_.resize(isPoint_.size() + kRowGrowth);
        }
        positions_[index] = PositionFromHundredths(hundredths);
        isPoint_[index] = isPoint;
        ++count_;
    }

    int count() const { return count_; }

  private:
    std::vector<float>& positions_;
    std::vector<unsigned>& isPoint_;
    int count_ = 0;
};

}  // namespace

int BuildRows(const ValveSize* size, int step, std::vector<float>& positions,
              std::vector<unsigned>& isPoint) {
    // Any other step can make the grid walk stand still; fall back to the table points.
    assert(IsValidRowStep(step));
    if (!IsValidRowStep(step)) {
        step = 0;
    }
    RowWriter rows(positions, isPoint);
    const int n = size->pointCount;
    if (n <= 0) {
        return 0;
    }
    const std::uint16_t* x = size->positions;
    rows.Add(x[0], 1);
    if (step == 0) {
        for (int i = 1; i < n; ++i) {
            rows.Add(x[i], 1);
        }
        return rows.count();
    }
    const unsigned s = static_cast<unsigned>(step);
    const unsigned gridStep = 100 / s;
    // From a table point, the next grid position is the smallest multiple of the grid step
    // strictly above it; from a grid position it is simply one grid step further.
    unsigned g = ((x[0] * s + 100) / 100) * 100 / s;
    for (int i = 1; i < n; ++i) {
        const unsigned point = x[i];
        while (g < point) {
            rows.Add(g, 0);
            g += gridStep;
        }
        rows.Add(point, 1);
        g = ((point * s + 100) / 100) * 100 / s;
    }
    return rows.count();
}

int FindNearestRow(const float* positions, int count, float position) {
    if (count <= 0 || std::isnan(position)) {
        return -1;
    }
    const double tolerance = 0.0001f;
    const double p = position;
    const float* end = positions + count;
    const int i = static_cast<int>(std::lower_bound(positions, end, position) - positions);
    if (i == 0) {
        return static_cast<double>(positions[0]) - p > tolerance ? -1 : 0;
    }
    if (i == count) {
        return p - static_cast<double>(positions[count - 1]) > tolerance ? -1 : count - 1;
    }
    const double above = static_cast<double>(positions[i]) - p;
    const double below = p - static_cast<double>(positions[i - 1]);
    return above < below ? i : i - 1;
}

int GetPositionDecimals(const ValveSize* size) {
    int decimals = 0;
    for (int i = 0; i < size->pointCount; ++i) {
        const unsigned position = size->positions[i];
        if (position % 10 != 0) {
            return 2;
        }
        if (position % 100 != 0) {
            decimals = 1;
        }
    }
    return decimals;
}

int GetKvDecimals(const ValveSize* size) {
    if (size->kvFormat >= 1 && size->kvFormat <= 4) {
        return size->kvFormat - 1;
    }
    static constexpr float kLimits[] = {65535.0f / 1.0f, 65535.0f / 10.0f, 65535.0f / 100.0f,
                                        65535.0f / 1000.0f, 65535.0f / 10000.0f};
    const float last = static_cast<float>(GetLastKv(size));
    int decimals = 0;
    for (const float limit : kLimits) {
        if (last > limit) {
            return decimals;
        }
        ++decimals;
    }
    return decimals;
}

int GetRowPositionDecimals(int positionDecimals, int step) {
    if (step > 10) {
        return 2;
    }
    if (step > 1) {
        return std::max(positionDecimals, 1);
    }
    return positionDecimals;
}

int GetTableKvDecimals(int kvDecimals, int step, double lastKv) {
    if (step > 1) {
        if (lastKv < 1000.0) {
            kvDecimals = std::max(kvDecimals, 2);
        }
        if (lastKv < 100.0) {
            kvDecimals = std::max(kvDecimals, 3);
        }
    }
    return kvDecimals;
}

}  // namespace core
