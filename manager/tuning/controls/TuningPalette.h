#pragma once
#include <QPalette>

#include <array>

// Palettes of the tuning screen's own widgets name the 17 colour roles from
// WindowText to AlternateBase in the three groups Active, Inactive and Disabled.
namespace TuningPalette {

constexpr int RoleCount = 17;
using Roles = std::array<QRgb, RoleCount>;   // in QPalette::ColorRole order

inline QPalette Make(const Roles &active, const Roles &inactive, const Roles &disabled)
{
    QPalette p;
    for (int r = 0; r < RoleCount; ++r) {
        p.setColor(QPalette::Active, QPalette::ColorRole(r), QColor(active[size_t(r)]));
        p.setColor(QPalette::Inactive, QPalette::ColorRole(r), QColor(inactive[size_t(r)]));
        p.setColor(QPalette::Disabled, QPalette::ColorRole(r), QColor(disabled[size_t(r)]));
    }
    return p;
}

}
