#include <cmath>

#include "views/chart_geometry.h"
#include "views/chart_view.h"

int CQuentorixView::CalcPositionScale(int nAvail, float& u) const {
    u = 1.0f;
    const float range = m_fPosLast - m_fPosFirst;
    // Two or more points over a range that is empty, reversed or not a number have no scale:
    // the plot counts as too small, which is what the drawing and the mouse check for.
    if (m_nPoints >= 2 && (!(range > 0.0f) || !std::isfinite(range))) {
        return 0;
    }
    if (m_nPoints < 2 || nAvail < 16) {
        return nAvail;
    }
    const float a = static_cast<float>(nAvail);
    float d = 0.05f;
    while (!(a * d > 5.0f * range)) {
        d *= 2.0f;
        if (!(a * d > 5.0f * range)) {
            d *= 5.0f;
        }
    }
    const float n = std::trunc(a * d / range);
    u = d / n;
    return chart::Rnd(range / u);
}

int CQuentorixView::CalcKvScale(int nAvail, float& v, float& s) const {
    s = 0.1f;
    v = 1.0f;
    // A top of the Kv range that is zero, negative or not finite has no scale.
    if (!(m_fKvLast > 0.0f) || !std::isfinite(m_fKvLast)) {
        return 0;
    }
    if (nAvail < 16) {
        return nAvail;
    }
    const float a = static_cast<float>(nAvail);
    while (5.0f * m_fKvLast > a * s) {
        s *= 5.0f;
        if (5.0f * m_fKvLast > a * s) {
            s *= 2.0f;
        }
    }
    const float n = std::trunc(a * s / m_fKvLast);
    if (!(n >= 1.0f) || !std::isfinite(n)) {
        return 0;
    }
    v = n / s;
    return chart::Rnd(m_fKvLast * v);
}
