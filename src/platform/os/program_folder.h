#pragma once

#include <QString>

namespace os {

// The program folder with a trailing "/": the folder named by the environment
// variable QARVELO_HOME when it is set, else the executable's folder.
QString programFolder();

}  // namespace os
