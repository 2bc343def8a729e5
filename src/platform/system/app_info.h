#pragma once

#include <QString>

namespace plenora::platform {

// Package information of the running program, from the one place the build sets it.
struct AppInfo {
    static QString version();      // "1.0.0+1"
    static int buildNumber();      // the part after "+"
    static QString productName();  // "plenora"
    static QString companyName();
};

}  // namespace plenora::platform
