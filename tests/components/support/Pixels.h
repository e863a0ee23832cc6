// Pixel-exact comparison of a drawn picture with the one a test computed.
#pragma once

#include <QImage>

#include <string>

// Reports the first few pixels that differ (and a size mismatch).
void ExpectSameImage(const QImage& actual, const QImage& expected, const std::string& what);
