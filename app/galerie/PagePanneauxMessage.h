// The gallery's page of the message panels with options: the four ways the panel is built
// (options alone, a combo box with options, radio buttons with dates, a combo box alone).
#pragma once

class QWidget;

namespace galerie {

QWidget* PagePanneauxMessage();

}  // namespace galerie
