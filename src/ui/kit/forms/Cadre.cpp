/*
 * Starts every frame at 320 × 240, since the base ChargerRessourceCadre answers during
 * construction.
 */
#include "ui/kit/forms/Cadre.h"

namespace orv {

TKXCustomFrame::TKXCustomFrame(QWidget* AOwner) : QWidget(AOwner) {
    if (!ChargerRessourceCadre()) resize(320, 240);
}

}  // namespace orv
