#pragma once

#include <functional>
#include <string>

// A path shortened to fit a text box: while it does not fit, its leading
// folders give way one by one to "...", the root goes last, and the file
// name is always kept whole. fits tells whether a text fits (the window
// measures it in its font).
std::string ElidePath(const std::string& path, const std::function<bool(const std::string&)>& fits);
