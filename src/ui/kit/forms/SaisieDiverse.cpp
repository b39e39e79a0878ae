/*
 * Edits one typed value in a modal box. EditerValeurPropriete derives the kind from the value's
 * type and calls EditerValeur, which builds the box around the frame, lets PreparerSaisie choose
 * and fill an editor, runs the box and reads the result through LireSaisie. PreparerSaisie must
 * come first, because it records the kind, the choices and the set size that steer LireSaisie
 * through the matching branch. The four editors live as long as the frame and are shown or hidden,
 * while the check boxes of a set are rebuilt for each list.
 */
#include "ui/kit/forms/SaisieDiverse.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <cmath>
#include <limits>

#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/CheckBox.h"
#include "ui/kit/forms/BoiteDeDialogue.h"

namespace orv {

namespace {

constexpr int cMarge = 10;
constexpr int cHauteurEditeur = 17;
constexpr int cHauteurCase = 15;
constexpr int cEcartCases = 5;

// Only year, month and day are taken: the date editor shows no time of day, and LireSaisie encodes
// the same three back.
QDate VersQDate(TDateTime ADate) {
    int a = 0, m = 0, j = 0;
    DecodeDate(ADate, a, m, j);
    return QDate(a, m, j);
}

}  // namespace

TFrameDeSaisieDiverse::TFrameDeSaisieDiverse(QWidget* AOwner)
    : TKXFrame(AOwner),
      ScrollBoxSaisie(new QScrollArea(this)),
      ComboSaisie(new QComboBox),
      EditChaine(new QLineEdit),
      EditNumerique(new QDoubleSpinBox),
      EditDate(new QDateEdit) {
    resize(cLargeur, cHauteur);
    ScrollBoxSaisie->setFrameShape(QFrame::NoFrame);
    ScrollBoxSaisie->setGeometry(rect());
    auto* contenu = new QWidget;
    contenu->resize(cLargeur, cHauteur);
    ScrollBoxSaisie->setWidget(contenu);
    // The content keeps its own size, which lets PreparerSaisie make it taller than the view when
    // many check boxes have to scroll.
    ScrollBoxSaisie->setWidgetResizable(false);
    for (QWidget* w : std::initializer_list<QWidget*>{ComboSaisie, EditChaine, EditNumerique, EditDate}) {
        w->setParent(contenu);
        // Hidden explicitly, since a child that was merely not shown yet would appear together
        // with its parent.
        w->hide();
    }
    ComboSaisie->setEditable(false);
    EditNumerique->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EditNumerique->setSingleStep(1);
    ModeNumerique(true);
    EditDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    EditDate->setCalendarPopup(true);
    EditChaine->installEventFilter(this);
    EditNumerique->installEventFilter(this);
}

QWidget* TFrameDeSaisieDiverse::Contenu() const {
    return ScrollBoxSaisie->widget();
}

void TFrameDeSaisieDiverse::ModeNumerique(bool AEntier) {
    if (AEntier) {
        EditNumerique->setDecimals(0);
        // Wide enough for integers and cardinals.
        EditNumerique->setRange(double(std::numeric_limits<int32_t>::min()),
                                double(std::numeric_limits<uint32_t>::max()));
    } else {
        // The decimals come before the range and, in PreparerSaisie, before the value, because
        // QDoubleSpinBox rounds to the decimals in force: 2.5 set in integer mode would lose its
        // fraction.
        EditNumerique->setDecimals(14);
        EditNumerique->setRange(-1e300, 1e300);
    }
}

void TFrameDeSaisieDiverse::PreparerSaisie(int AGenre, const TProprietes::TypeValeurProp& AValeur,
                                           int ATaille, const TypeListeString& AListe) {
    GenreSaisie = AGenre;
    ListeChoix = AListe;
    TailleEnsemble = ATaille;
    for (QWidget* w : std::initializer_list<QWidget*>{ComboSaisie, EditChaine, EditNumerique, EditDate})
        w->hide();
    // Boxes left from an earlier set are only hidden here; they are deleted when another set with
    // choices is prepared.
    for (TKXSkinCheckBox* c : CasesACocher) c->hide();
    // Four fifths of the width less one margin, truncated: a scroll box 396 wide gives 386 * 80 /
    // 100 = 308.
    const int largeur = (ScrollBoxSaisie->width() - cMarge) * 80 / 100;
    const QRect place(cMarge, cMarge, largeur, cHauteurEditeur);
    const bool avecListe = AListe.Count() > 0;
    // Stays null for a set with choices, whose check boxes are placed one by one, and for an
    // unknown kind; the placing step at the end is then skipped.
    ControleSaisie = nullptr;
    switch (AGenre) {
        case gsInteger:
        case gsCardinal:
            if (avecListe) {
                ComboSaisie->clear();
                for (const QString& s : AListe) ComboSaisie->addItem(s);
                // The value is itself the position in the list, so 2 selects the third choice. A
                // value outside the list leaves nothing selected, which LireSaisie refuses.
                ComboSaisie->setCurrentIndex(AGenre == gsInteger ? AValeur.VInteger : int(AValeur.VCardinal));
                ControleSaisie = ComboSaisie;
            } else {
                ModeNumerique(true);
                EditNumerique->setValue(AGenre == gsInteger ? double(AValeur.VInteger)
                                                            : double(AValeur.VCardinal));
                ControleSaisie = EditNumerique;
            }
            break;
        case gsInt64:
            // Edited as text because the spin box works in double, which is exact for whole
            // numbers only up to 2^53.
            EditChaine->setText(QString::number(AValeur.VInt64));
            ControleSaisie = EditChaine;
            break;
        case gsExtended:
            ModeNumerique(false);
            EditNumerique->setValue(double(AValeur.VExtended));
            ControleSaisie = EditNumerique;
            break;
        case gsString:
            EditChaine->setText(AValeur.VString);
            ControleSaisie = EditChaine;
            break;
        case gsSet:
            if (avecListe) {
                // Deleting a box also removes it from the content widget. The vector is cleared
                // right after, so that no dead pointer remains for the hiding loop or LireSaisie.
                for (TKXSkinCheckBox* c : CasesACocher) delete c;
                CasesACocher.clear();
                int y = cMarge;
                for (int i = 0; i < AListe.Count(); ++i) {
                    auto* c = new TKXSkinCheckBox(Contenu());
                    c->SetCaption(AListe.GetVal(i));
                    c->setGeometry(cMarge, y, largeur, cHauteurCase);
                    // Element i is bit i % 8 of byte i / 8: choice 10 reads bit 2 of byte 1.
                    // Choices from 256 on start unchecked.
                    c->SetCheckedSansClic(i < 256 && (AValeur.VSet[size_t(i / 8)] >> (i % 8)) & 1);
                    c->show();
                    CasesACocher.push_back(c);
                    y += c->height() + cEcartCases;
                }
                // Ten boxes of height 15 end at y = 10 + 10 * (15 + 5) = 210, so the content grows
                // to 210 and scrolls; a short list keeps the standard height.
                Contenu()->resize(Contenu()->width(), std::max(cHauteur, y));
            } else {
                QString texte;
                // A set that cannot be encoded is shown as an empty text, not as whatever the
                // failed call left behind.
                if (!TEncodageSetOf::EncoderSetOfEnCHaine(texte, AValeur.VSet)) texte.clear();
                EditChaine->setText(texte);
                ControleSaisie = EditChaine;
            }
            break;
        case gsDateTime:
            EditDate->setDate(VersQDate(AValeur.VTDateTime));
            ControleSaisie = EditDate;
            break;
        default:
            break;
    }
    if (ControleSaisie) {
        ControleSaisie->setGeometry(place);
        ControleSaisie->show();
    }
}

// Writes the type and the field of the current kind only once the input is accepted; on false
// AValeur is unchanged.
bool TFrameDeSaisieDiverse::LireSaisie(TProprietes::TypeValeurProp& AValeur) const {
    const bool avecListe = ListeChoix.Count() > 0;
    switch (GenreSaisie) {
        case gsInteger:
        case gsCardinal: {
            int64_t v = 0;
            if (avecListe) {
                if (ComboSaisie->currentIndex() < 0) return false;
                v = ComboSaisie->currentIndex();
            } else {
                v = std::llround(EditNumerique->value());
            }
            if (GenreSaisie == gsInteger) {
                AValeur.TypeProp = TProprietes::tvInteger;
                AValeur.VInteger = int32_t(v);
            } else {
                AValeur.TypeProp = TProprietes::tvCardinal;
                AValeur.VCardinal = uint32_t(v);
            }
            return true;
        }
        case gsInt64: {
            bool ok = false;
            // Spaces around the number are accepted; an empty text, stray characters or a number
            // beyond 64 bits clear ok.
            const qlonglong v = EditChaine->text().trimmed().toLongLong(&ok);
            if (!ok) return false;
            AValeur.TypeProp = TProprietes::tvInt64;
            AValeur.VInt64 = v;
            return true;
        }
        case gsExtended:
            AValeur.TypeProp = TProprietes::tvExtended;
            AValeur.VExtended = EditNumerique->value();
            return true;
        case gsString:
            AValeur.TypeProp = TProprietes::tvString;
            AValeur.VString = EditChaine->text();
            return true;
        case gsSet: {
            TypeSetOfByte ensemble{};
            if (avecListe) {
                for (size_t i = 0; i < CasesACocher.size() && i < 256; ++i)
                    if (CasesACocher[i]->Checked()) ensemble[i / 8] |= uint8_t(1u << (i % 8));
            } else if (TailleEnsemble < 1 ||
                       !TEncodageSetOf::DecoderChaineEnSetOf(EditChaine->text(), ensemble)) {
                return false;
            }
            // Only the set's own bytes are copied.
            AValeur.TypeProp = TProprietes::tvSet;
            // The size counts bytes: with 2, elements 0 to 15 are stored and the later bytes of
            // VSet keep what AValeur held.
            const size_t taille = size_t(std::clamp(TailleEnsemble, 0, int(ensemble.size())));
            std::copy_n(ensemble.begin(), taille, AValeur.VSet.begin());
            return true;
        }
        case gsDateTime: {
            const QDate d = EditDate->date();
            AValeur.TypeProp = TProprietes::tvTDateTime;
            AValeur.VTDateTime = EncodeDate(d.year(), d.month(), d.day());
            return true;
        }
        default:
            return false;
    }
}

void TFrameDeSaisieDiverse::showEvent(QShowEvent*) {
    // PreparerSaisie runs before the box is shown, so the focus is given here, once the editor is
    // visible. Check boxes leave ControleSaisie null and the focus alone.
    if (ControleSaisie && ControleSaisie->isVisible()) ControleSaisie->setFocus();
    ScrollBoxSaisie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

bool TFrameDeSaisieDiverse::eventFilter(QObject* AObjet, QEvent* AEvent) {
    // Enter in an edit validates the dialog box.
    if (AEvent->type() == QEvent::KeyRelease && (AObjet == EditChaine || AObjet == EditNumerique)) {
        const int touche = static_cast<QKeyEvent*>(AEvent)->key();
        // Key_Enter is the one on the keypad. The nested tests let the key pass without effect
        // when no parent box or no KXBOK button is found.
        if (touche == Qt::Key_Return || touche == Qt::Key_Enter)
            if (TKXCustomBoiteDeDialogue* boite = BoiteDeDialogueParente(this))
                if (TKXbsSkinButton* ok = boite->BoutonDialogue(KXBOK)) ok->DeclencherClic();
    }
    return TKXFrame::eventFilter(AObjet, AEvent);
}

bool EditerValeur(TKXbsSkinData* ASkinData, TProprietes::TypeValeurProp& AValeur, const QString& ATitre,
                  int ATaille, const TypeListeString& AListe, int AGenre, QWidget* AControle) {
    TKXSkinBoiteDeDialogue boite(nullptr, Boutons({KXBOK, KXBCancel}), ATitre,
                                 &ClasseCadre<TFrameDeSaisieDiverse>(), ASkinData);
    auto* cadre = static_cast<TFrameDeSaisieDiverse*>(boite.Cadre());
    cadre->resize(cadre->width(), TFrameDeSaisieDiverse::cHauteur);
    cadre->PreparerSaisie(AGenre, AValeur, ATaille, AListe);
    // The box takes its size from the frame before it is centred, as the centring uses its width
    // and height.
    boite.SetClientWidth(cadre->width());
    boite.SetClientHeight(cadre->height());
    if (AControle) {
        const QPoint coin = AControle->mapToGlobal(QPoint(0, 0));
        // A box wider than the control overhangs it equally on both sides: 400 over a control 100
        // wide at x = 500 starts at 500 - 150 = 350.
        boite.move(coin.x() + (AControle->width() - boite.width()) / 2,
                   coin.y() + (AControle->height() - boite.height()) / 2);
    }
    boite.ShowModal();
    if (boite.Resultat() != KXBOK) return false;
    // Starts as a copy so that whatever LireSaisie leaves alone, such as set bytes past ATaille,
    // keeps its value.
    TProprietes::TypeValeurProp lue = AValeur;
    if (!cadre->LireSaisie(lue)) return false;
    AValeur = lue;
    return true;
}

bool EditerValeurPropriete(TKXbsSkinData* ASkinData, TProprietes::TypeValeurProp& AValeur,
                           const QString& ATitre, const TypeListeString& AListe, QWidget* AControle) {
    int genre = 0, taille = 0;
    switch (AValeur.TypeProp) {
        case TProprietes::tvInteger:
            genre = TFrameDeSaisieDiverse::gsInteger;
            break;
        case TProprietes::tvCardinal:
            genre = TFrameDeSaisieDiverse::gsCardinal;
            break;
        case TProprietes::tvInt64:
            genre = TFrameDeSaisieDiverse::gsInt64;
            break;
        case TProprietes::tvExtended:
            genre = TFrameDeSaisieDiverse::gsExtended;
            break;
        case TProprietes::tvString:
            genre = TFrameDeSaisieDiverse::gsString;
            break;
        case TProprietes::tvSet:
            genre = TFrameDeSaisieDiverse::gsSet;
            // 32 bytes of 8 bits cover the 256 elements that the check boxes can represent. The
            // other kinds ignore the size.
            taille = 32;
            break;
        case TProprietes::tvTDateTime:
            genre = TFrameDeSaisieDiverse::gsDateTime;
            break;
        default:
            return false;
    }
    return EditerValeur(ASkinData, AValeur, ATitre, taille, AListe, genre, AControle);
}

}  // namespace orv
