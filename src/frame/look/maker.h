#pragma once

// The maker's home page (also the status bar's web-address text) and mail address.
inline constexpr const char* kMakerHomePage = "http://www.feldrin.example/";
inline constexpr const char* kMakerMail = "mailto:service@feldrin.example";
