// The gallery's page of the print preview: the test printable laid out on A4 and shown at
// fit-page with its thumbnails.
#pragma once

class QWidget;

namespace galerie {

QWidget* PageApercu();

}  // namespace galerie
