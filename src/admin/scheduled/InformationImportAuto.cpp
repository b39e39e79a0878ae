/*
 * Shows, for each kind of automatic import that has run, one row with its table, date and file,
 * black after a success and red after a failure. The model reads the import history once, in its
 * constructor, and copies the chosen records into its own rows. The frame builds a skinned list
 * over that model and supplies the painting and the hints, both of which ask the model by row
 * number. Nothing here reads the history again, so imports recorded later need a new frame to
 * appear.
 */
#include "admin/scheduled/InformationImportAuto.h"

#include <QLabel>
#include <QPainter>

#include "exchange/tables/CatalogueTables.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Format.h"
#include "model/planning/RapportsImport.h"
#include "model/schema/BaseXiOV.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoCustomAbstractList.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Polices.h"

namespace orv {

namespace {

constexpr int cEcartTitre = 3;  // between the title and the list
constexpr int cMargeTexte = 4;  // of a cell's text, from the left and the top

// In this format notation "nn" is the minutes; "mm" alone would be the month.
QString Heure(TDateTime ADate) {
    return FormatDateTime(u"hh:nn", ADate);
}

}  // namespace

TModeleInformationImportAuto::TModeleInformationImportAuto(TBaseXiOV* ABase) {
    auto* historique = ABase ? ABase->ObjetRequis<TXiSourceImportAuto>() : nullptr;
    // Without a base the model simply has no rows, and every accessor then takes its out-of-range
    // path.
    if (!historique) return;
    // The kind's last success, else its last failure: a kind that never succeeded shows.
    std::vector<const TypeSourceImportAuto*> derniers(size_t(cNombreTypesImportAutomatique), nullptr);
    // Labels are stored in enum order, so a label's position is also the kind's index in derniers.
    QStringList libelles;
    for (int k = 0; k < cNombreTypesImportAutomatique; ++k)
        libelles << LibelleTableImportAutomatique(TypeImportAsciiAutomatique(k));
    for (const uint32_t n : historique->ListeNumeros()) {
        const TypeSourceImportAuto& r = *historique->GetPointeurArticleExistant(n);
        const qsizetype k = libelles.indexOf(r.TypeDonnees);
        // A record whose stored label matches no current kind is left out.
        if (k < 0) continue;
        // A reference to the slot, so that assigning d below replaces the record kept for that
        // kind.
        const TypeSourceImportAuto*& d = derniers[size_t(k)];
        // Success outranks date: a success on the 3rd stays ahead of a failure on the 5th. Dates
        // only decide between records of the same outcome, and on equal dates the first one met is
        // kept.
        if (!d || (r.SansErreur && !d->SansErreur) ||
            (r.SansErreur == d->SansErreur && r.DateDImport > d->DateDImport))
            d = &r;
    }
    // Rows follow the enum order, not the dates, and kinds without a record are skipped, so a row
    // number is not a kind number.
    for (const TypeSourceImportAuto* d : derniers)
        if (d)
            FLignes.push_back(
                {d->TypeDonnees, d->CheminFichier, d->NomFichier, d->DateDImport, d->SansErreur});
}

QString TModeleInformationImportAuto::TexteCellule(int ACol, int ARow) const {
    if (ARow < 0 || ARow >= NombreImportsAuto()) return {};
    const TLigne& l = FLignes[size_t(ARow)];
    switch (ACol) {
        case 0:
            return l.Table;
        case 1:
            return Format(LoadResString(InformationImportAuto_RS_LeA), {DateToStr(l.Date), Heure(l.Date)});
        case 2:
            // Folder and name are joined as stored, with no separator inserted.
            return l.Chemin + l.Fichier;
        default:
            return {};
    }
}

// A row out of range answers false, the same as a failed import.
bool TModeleInformationImportAuto::SansErreur(int ARow) const {
    return ARow >= 0 && ARow < NombreImportsAuto() && FLignes[size_t(ARow)].SansErreur;
}

QString TModeleInformationImportAuto::Bulle(int ARow) const {
    if (ARow < 0 || ARow >= NombreImportsAuto()) return {};
    const TLigne& l = FLignes[size_t(ARow)];
    return Format(LoadResString(l.SansErreur ? InformationImportAuto_RS_BulleSucces
                                             : InformationImportAuto_RS_BulleErreur),
                  {l.Chemin + l.Fichier, DateToStr(l.Date), Heure(l.Date)});
}

// The first two widths are fixed and the file column takes the rest: a list 500 wide gives 80, 130
// and 300. Below 200 the last one stays at 0 instead of going negative.
std::vector<int> TModeleInformationImportAuto::LargeursColonnes(int ALargeurListe) {
    return {80, 130, std::max(0, ALargeurListe - 200)};
}

TFrameInformationImportAuto::TFrameInformationImportAuto(TBaseXiOV* ABase, QWidget* AOwner)
    : TKXFrame(AOwner), FModele(ABase) {
    setObjectName(QStringLiteral("FrameInformationImportAuto"));
    PanelHistorique = new QWidget(this);
    PanelHistorique->setObjectName(QStringLiteral("PanelHistorique"));
    LabelTitreHistorique = new QLabel(PanelHistorique);
    LabelTitreHistorique->setObjectName(QStringLiteral("LabelTitreHistorique"));
    LabelTitreHistorique->setText(LoadResString(InformationImportAuto_RS_Titre));
    QFont gras = PoliceDefautKit();
    gras.setBold(true);
    LabelTitreHistorique->setFont(gras);
    ListeImportAuto = new TKXSkinListe(PanelHistorique);
    ListeImportAuto->setObjectName(QStringLiteral("ListeImportAuto"));
    ListeImportAuto->SetEvenements(this);
    TTarquoStringList* liste = ListeImportAuto->Liste();
    liste->SetFixedCols(0);
    liste->SetFixedRows(0);
    liste->SetTarquoOptions(OptT(SansSelection));
    liste->SetShowTarquoHint(true);
    // One painter serves the three columns; the column number it receives selects the text.
    const auto cellule = [this](TTarquoStringList* l, int c, int r, QRect& rect, TListTarquoDrawState) {
        DessinerCellule(l, c, r, rect);
    };
    const TResourceString* titres[] = {&InformationImportAuto_RS_ColTable, &InformationImportAuto_RS_ColDate,
                                       &InformationImportAuto_RS_ColFichier};
    // Provisional widths taken from the frame; resizeEvent sets them again from the list's real
    // width.
    const std::vector<int> largeurs = TModeleInformationImportAuto::LargeursColonnes(width());
    for (int c = 0; c < 3; ++c)
        ListeImportAuto->AjouterColonneAvecMethodes(LoadResString(*titres[c]), largeurs[size_t(c)], {}, {},
                                                    cellule, {}, {});
    ListeImportAuto->SurAccederHint = [this](int, int ARow, QString&, int&) {
        return FModele.Bulle(ARow - ListeImportAuto->Liste()->FixedRows());
    };
    // Every row has its hint.
    ListeImportAuto->SurAutoriserHint = [](int, const QString&) { return true; };
    ListeImportAuto->DefinirNombreLignes(FModele.NombreImportsAuto(), 0, 0);
    if (Ref<IGestionSkin> gestion = GestionSkin()) gestion->AppliquerSkin(this, 0);
}

// The list is a child widget, destroyed by the base class after this part of the object is gone,
// so it must stop pointing here first.
TFrameInformationImportAuto::~TFrameInformationImportAuto() {
    ListeImportAuto->SetEvenements(nullptr);
}

void TFrameInformationImportAuto::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow,
                                                  QRect& ARect) {
    QPainter& p = *AListe->Canvas();
    p.fillRect(ARect, AListe->Color());
    // The model counts from 0 without fixed rows, so they are subtracted here as in the hint
    // callback.
    const int ligne = ARow - AListe->FixedRows();
    p.setPen(FModele.SansErreur(ligne) ? QColor(Qt::black) : QColor(Qt::red));
    p.drawText(ARect.adjusted(cMargeTexte, cMargeTexte, 0, 0), Qt::AlignLeft | Qt::AlignTop,
               FModele.TexteCellule(ACol, ligne));
}

void TFrameInformationImportAuto::resizeEvent(QResizeEvent*) {
    PanelHistorique->setGeometry(rect());
    const int hautTitre = LabelTitreHistorique->sizeHint().height();
    LabelTitreHistorique->setGeometry(0, 0, width(), hautTitre);
    // With a title 16 high in a frame of 100, the list starts at 19 and is 81 high; a frame
    // shorter than the title gives 0.
    ListeImportAuto->setGeometry(0, hautTitre + cEcartTitre, width(),
                                 std::max(0, height() - hautTitre - cEcartTitre));
    const std::vector<int> largeurs =
        TModeleInformationImportAuto::LargeursColonnes(ListeImportAuto->width());
    for (int c = 0; c < 3; ++c) ListeImportAuto->Liste()->SetColWidths(c, largeurs[size_t(c)]);
}

}  // namespace orv
