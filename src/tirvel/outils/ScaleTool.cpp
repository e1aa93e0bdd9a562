#include "src/tirvel/outils/ScaleTool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/TraceLog.h"
#include "platform/data/NumberText.h"

namespace tirvel::outils {

using platform::BitmapData;
using platform::BitmapDataPtr;
using platform::BitmapPtr;
using platform::Error;
using platform::Matrix;
using platform::Point;
using platform::Rectangle;
using platform::Result;

namespace {

Error refuse(const std::string& message) {
    platform::trace("ScaleTool: " + message);
    return Error{"argument", message};
}

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

Result<BitmapDataPtr> ScaleTool::makeData(double w, int h) {
    double width = std::trunc(w);
    if (!(width >= 1) || width > platform::ImageLimits{}.maxSide) {
        return refuse("cannot make a bitmap " + platform::NumberText::format(w) + " pixels wide");
    }
    return BitmapData::create(static_cast<int>(width), h, transparent, defaulBmpCol);
}

BitmapPtr ScaleTool::makeBitmap(BitmapDataPtr data) {
    return std::make_shared<platform::Bitmap>(std::move(data), pixSnap, transparent);
}

Result<BitmapPtr> ScaleTool::scale3H(const BitmapData& pBmp, double w, double mFrom, double mTo, bool scaleM,
                                     double cutLeft, double cutRight) {
    const double width = pBmp.width();
    const int height = pBmp.height();
    if (mFrom == -1) {
        mFrom = std::floor(width / 2);
        mTo = mFrom + 1;
    }
    if (!allFinite({w, mFrom, mTo, cutLeft, cutRight}) || pBmp.disposed()) {
        return refuse("scale3H needs finite numbers and a live bitmap");
    }
    const double l = cutLeft;
    const double r = cutRight;
    const double m = mTo - mFrom;
    // A slice thinner than a pixel would be copied over and over without filling anything.
    if (m < 1 || mFrom < 0 || mTo > width) {
        return refuse("the middle slice [" + platform::NumberText::format(mFrom) + ", " +
                      platform::NumberText::format(mTo) + ") is not inside the source");
    }
    const double fill = w - std::max(mFrom - l, 0.0) - std::max(width - mTo - r, 0.0);
    if (fill < 0) {
        return refuse("a width of " + platform::NumberText::format(w) + " is narrower than the two ends");
    }
    auto made = makeData(w, height);
    if (!made) {
        return made.error();
    }
    BitmapData& out = *made.value();
    const double h = height;
    const double middleX = mFrom - l;

    // The left part; what it copies beyond the slice's start is overwritten next.
    out.copyPixels(pBmp, Rectangle{l, 0, mFrom, h}, Point{0, 0});
    double rightX;
    if (!scaleM) {
        const double n = std::ceil(fill / m);
        for (double i = 0; i < n; ++i) {
            out.copyPixels(pBmp, Rectangle{mFrom, 0, m, h}, Point{middleX + i * m, 0});
        }
        rightX = middleX + n * m;
    } else {
        if (std::trunc(fill) >= 1) {
            auto slice = BitmapData::create(static_cast<int>(m), height, transparent, defaulBmpCol);
            auto middle =
                BitmapData::create(static_cast<int>(std::trunc(fill)), height, transparent, defaulBmpCol);
            if (!slice || !middle) {
                return refuse("cannot make the middle of a stretched bitmap");
            }
            slice.value()->copyPixels(pBmp, Rectangle{mFrom, 0, m, h}, Point{0, 0});
            middle.value()->draw(*slice.value(), Matrix::scaling(fill / m, 1), nullptr, false);
            out.copyPixels(*middle.value(), middle.value()->rect(), Point{middleX, 0});
        }
        rightX = middleX + fill;
    }
    out.copyPixels(pBmp, Rectangle{mTo, 0, width - r - mTo, h}, Point{rightX, 0});
    return makeBitmap(made.value());
}

Result<BitmapPtr> ScaleTool::scaleH(const BitmapData& pBmp, double w) {
    if (!std::isfinite(w) || pBmp.disposed()) {
        return refuse("scaleH needs a finite width and a live bitmap");
    }
    auto made = makeData(w, pBmp.height());
    if (!made) {
        return made.error();
    }
    const double width = pBmp.width();
    const double n = std::ceil(w / width);
    for (double i = 0; i < n; ++i) {
        made.value()->copyPixels(pBmp, pBmp.rect(), Point{i * width, 0});
    }
    return makeBitmap(made.value());
}

}  // namespace tirvel::outils
