// The tick pictures of the column and field choices, and how a cell shows one.
#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRect;

namespace orv {

// A tick picture of the skin's resources, its fuchsia made transparent.
QImage ImageCoche(const QString& ANom);
// The picture in the middle of the cell.
void DessinerImageCentree(QPainter& APeintre, const QRect& ARect, const QImage& AImage);

}  // namespace orv
