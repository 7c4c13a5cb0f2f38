#pragma once

#include <string>

#include "SessionProperty.h"

namespace korvinta {

// The window as the settings storage sees it.
class SessionPropertyHost {
public:
    virtual ~SessionPropertyHost() = default;
    // The property of a component (the window itself is "Form1"), names without regard to case;
    // false when there is no such component or property.
    virtual bool FindProperty(const std::string& component, const std::string& property,
                              SessionProperty& found) = 0;
};

}  // namespace korvinta
