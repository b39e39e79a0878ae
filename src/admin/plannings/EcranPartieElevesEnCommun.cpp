/*
 * Shows the pairs of parts that share students and lets the user restore links or untick students
 * before the choices are applied. List events go to the window's gesture methods, which change the
 * tables through the model and then refresh titles, row counts, selection and the "Valider" button
 * from it. The columns ask the model for a cell's content while they paint. Model, columns and
 * window all work on one TElevesEnCommun, whose current pair and current student act as cursors,
 * so code that moves a cursor merely to read a cell has to put it back.
 */
#include "admin/plannings/EcranPartieElevesEnCommun.h"

#include <QLabel>
#include <QPainter>

#include "foundation/runtime/MessageSimple.h"
#include "model/interfaces/ContexteAppel.h"
#include "model/planning/Eleve.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "model/visu/ParametresAffichage.h"
#include "model/visu/RequetesVisu.h"
#include "placement/model/ConformiteElevesEnCommun.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/forms/BoutonsDialogue.h"
#include "ui/kit/forms/PanelTitre.h"
#include "ui/kit/lists/ColonnesListe.h"
#include "ui/kit/lists/ProtocoleListe.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TarquoStringList.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/Couleurs.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/skin/Graphiques.h"
#include "ui/kit/skin/JeuxCouleurs.h"

namespace orv {

namespace {

// Bit masks for OptionsDeMasque: 20 (4 + 16) selects the display parameters of rank 2 and 4, and
// 0x208400 those of rank 10, 15 and 21.
constexpr uint32_t cOptionsLigneClasse = 20;
constexpr uint32_t cOptionsPartie = 0x208400;
const QString cSeparateurElevesEnCommun = QStringLiteral(" - ");
const QString cImageBonhommeBlanc = QStringLiteral("LienEtudiantsSansLienBlanc");
const QString cImageBonhomme = QStringLiteral("LienEtudiantsSansLien");
const QString cImageLien = QStringLiteral("LienAvecEtudiants");
const QString cImageLienSeul = QStringLiteral("LienEntrePartie");
const QString cImageCoche = QStringLiteral("COCHEVERTE");

// Bit i of the mask includes the enumerator whose value is i, so the masks depend on the numbering
// of TypeParametreAffichage: renumbering that enum would silently change the texts shown.
TypeParametresAffichage OptionsDeMasque(uint32_t AMasque) {
    TypeParametresAffichage o;
    for (int i = 0; i < 32; ++i)
        if (AMasque & (1u << i)) o.Inclure(TypeParametreAffichage(i));
    return o;
}

}  // namespace

// --- model ---

TModeleEcranElevesEnCommun::TModeleEcranElevesEnCommun(TElevesEnCommun& ATables)
    : FTables(ATables), FPaires(ATables.LignesParties()) {}

// A rank outside the list gives 0, which the callers treat as "no pair". The title row reaches
// here as rank -1, so it needs no test of its own.
uint32_t TModeleEcranElevesEnCommun::PaireDeRang(int ARang) const {
    return ARang >= 0 && ARang < NombrePaires() ? FPaires[size_t(ARang)] : 0;
}

// Gives -1 when the current pair is not among the rows; Actualiser then leaves the list without a
// selection.
int TModeleEcranElevesEnCommun::RangPaireCourante() const {
    for (int i = 0; i < NombrePaires(); ++i)
        if (FPaires[size_t(i)] == FTables.PaireCourante()) return i;
    return -1;
}

// The cursor has to move first because EstLigneClasse looks at the current pair. On a class line
// it goes back to the earlier pair and the result is false, as it is for a rank outside the list.
bool TModeleEcranElevesEnCommun::SelectionnerPaire(int ARang) {
    const uint32_t n = PaireDeRang(ARang);
    if (n == 0) return false;
    const uint32_t avant = FTables.PaireCourante();
    FTables.AccederPaire(n);
    if (!FTables.EstLigneClasse()) return true;
    FTables.AccederPaire(avant);
    return false;
}

// The text stays empty when the base offers no TRequetesVisuClasse object.
QString TModeleEcranElevesEnCommun::TextePartie(uint32_t APartie, uint32_t AOptions) {
    QString texte;
    if (auto* visu = FTables.Base().Objet<TRequetesVisuClasse>())
        visu->GetLibelle(APartie, OptionsDeMasque(AOptions), cSeparateurElevesEnCommun, texte);
    return texte;
}

// Columns 1 and 3 carry the parts' texts and colours, column 2 the picture of the link. A rank
// without a pair gives a blank cell. The pair is read by making it current for the time of the
// call, so a new return path after the move must restore the cursor too.
TypeCellulePaire TModeleEcranElevesEnCommun::CellulePaire(int ARang, int AColonne, bool ASelectionnee) {
    TypeCellulePaire c;
    const uint32_t n = PaireDeRang(ARang);
    if (n == 0) return c;
    const uint32_t avant = FTables.PaireCourante();
    FTables.AccederPaire(n);
    const TypePartieEleveEnCommun p = FTables.Paire();
    if (FTables.EstLigneClasse()) {
        c.LigneClasse = true;
        // A class line writes in its first column and leaves the other two blank. Class number 0
        // marks the group of pairs that lie between two classes, which has a fixed text instead of
        // a class name.
        if (AColonne == 1)
            c.Texte = p.NumeroClasse == 0 ? LoadResString(EcrPartieElevesEnCommun_RS_EntreClasses)
                                          : TextePartie(p.NumeroClasse, cOptionsLigneClasse);
    } else if (AColonne == 1 || AColonne == 3) {
        const uint32_t partie = AColonne == 1 ? p.NumeroPartie1 : p.NumeroPartie2;
        c.Texte = TextePartie(partie, cOptionsPartie);
        // A resource that no longer exists comes back as null and gets no colour square; neither
        // does a part that is itself a whole class.
        const TypeRessource* r =
            FTables.Base().ObjetRequis<TXiRessource>()->GetPointeurArticle(partie, TModeArticleAbsent::Nul);
        c.AvecCouleurPartition = r && r->Genre != TypeGenreRessource::Classe;
        c.CouleurPartition = AColonne == 1 ? FTables.CouleurPartition1() : FTables.CouleurPartition2();
    } else {
        switch (p.EtatDuLien) {
            case TypeEtatDuLien::Bonhomme:
                // The white variant is for the selected row, which is painted in the selection
                // colour with white text.
                c.Image = ASelectionnee ? cImageBonhommeBlanc : cImageBonhomme;
                break;
            case TypeEtatDuLien::Lien:
                c.Image = cImageLien;
                break;
            case TypeEtatDuLien::LienSsBonhomme:
                // A link without shared students is drawn for a pair inside one class; between two
                // classes the cell stays blank.
                if (!FTables.EntreDeuxClasses()) c.Image = cImageLienSeul;
                break;
            case TypeEtatDuLien::Rien:
                break;
        }
    }
    // Painting must not change which pair is selected: the student list, its column titles and the
    // clicks all work on the current pair.
    FTables.AccederPaire(avant);
    return c;
}

// The class line of the pairs between classes is the one with both its class number and its first
// part at 0. Finding one is enough to switch to the title that also names promotions.
QString TModeleEcranElevesEnCommun::TitreListePaires() {
    for (const uint32_t n : FPaires) {
        const TypePartieEleveEnCommun& p = *FTables.Paires().GetPointeurArticleExistant(n);
        if (p.NumeroClasse == 0 && p.NumeroPartie1 == 0)
            return u"  "_qs + LoadResString(EcrPartieElevesEnCommun_RS_TitreListeClasses);
    }
    return LoadResString(EcrPartieElevesEnCommun_RS_TitreListe);
}

int TModeleEcranElevesEnCommun::NombreEleves() {
    return FTables.NombreElevesPaire();
}

// Reads the row by moving the student cursor to the given rank of the current pair. A rank that
// cannot be reached gives an empty row.
TypeLigneEleve TModeleEcranElevesEnCommun::LigneEleve(int ARang) {
    TypeLigneEleve l;
    const uint32_t avant = FTables.EleveCourant();
    if (!FTables.AccederElevePaire(ARang)) return l;
    const TypeEleveEnCommun e = FTables.Eleve();
    if (const TypeEleve* eleve = FTables.Base().ObjetRequis<TXiEleve>()->GetPointeurArticle(
            e.NumeroEleve, TModeArticleAbsent::Nul))
        l.Texte = (eleve->Nom + u' ' + eleve->Prenom).trimmed();
    // The edited ticks count solely for a student who was in both parts at the start; the others
    // show their original state. For example, a student first in both parts whose edited ticks
    // keep just cDansPartie1 has one tick, is not red, and can still be toggled.
    const uint32_t bits = e.EtatCoches == cDansLesDeux ? e.EtatCochesEdites : e.EtatCoches;
    l.DansPartie1 = bits & cDansPartie1;
    l.DansPartie2 = bits & cDansPartie2;
    // Tested on the original state, not the edited one, so that a tick taken off can be put back.
    l.Basculable = e.EtatCoches == cDansLesDeux;
    const TypeEtatDuLien etat = FTables.EtatDuLienCourant();
    l.Rouge = l.DansPartie1 && l.DansPartie2 && etat != TypeEtatDuLien::Lien &&
              etat != TypeEtatDuLien::LienSsBonhomme;
    if (avant) {
        // The cursor goes back to the student it was on.
        const std::vector<uint32_t> eleves = FTables.ElevesPaire(FTables.PaireCourante());
        for (size_t i = 0; i < eleves.size(); ++i)
            if (eleves[i] == avant) FTables.AccederElevePaire(int32_t(i));
    }
    return l;
}

QString TModeleEcranElevesEnCommun::TitreEleves() {
    return LoadResString(EcrPartieElevesEnCommun_RS_EtudiantsConcernes) + u" : "_qs +
           FTables.TexteNombreElevesEnCommun();
}

// Columns are counted from 1: 1 is the students' names, 2 and 3 are the two parts. With no current
// pair, or on a class line, the part titles are empty.
QString TModeleEcranElevesEnCommun::TexteTitreColonneEleves(int AColonne) {
    if (AColonne == 1) return LoadResString(EcrPartieElevesEnCommun_RS_Etudiants);
    if (FTables.PaireCourante() == 0 || FTables.EstLigneClasse()) return {};
    const TypePartieEleveEnCommun& p = FTables.Paire();
    return TextePartie(AColonne == 2 ? p.NumeroPartie1 : p.NumeroPartie2, cOptionsPartie);
}

bool TModeleEcranElevesEnCommun::ValiderActif() {
    return !FTables.ExisteLienABonhomme();
}

// BasculerLien works on the current pair, hence the selection first. A row that cannot be selected
// returns true because nothing was refused, and so the view shows no message.
bool TModeleEcranElevesEnCommun::DoubleClicLien(int ARang) {
    if (!SelectionnerPaire(ARang)) return true;
    return FTables.BasculerLien();
}

// AColonne is the part's number here, not the column number used for the titles: 1 is the first
// part. The student must become current before the test, since both Eleve and BasculerCocheEleve
// use the cursor. Students who were not in both parts at the start are left alone.
void TModeleEcranElevesEnCommun::ClicEleve(int ARang, int AColonne) {
    if (AColonne != 1 && AColonne != 2) return;
    if (!FTables.AccederElevePaire(ARang) || FTables.Eleve().EtatCoches != cDansLesDeux) return;
    FTables.BasculerCocheEleve(AColonne);
}

void TModeleEcranElevesEnCommun::RetablirTousLesLiens() {
    FTables.RetablirTousLesLiens();
}

void TModeleEcranElevesEnCommun::Valider(const TContexteAppel& AContexte,
                                         TypeResultMiseEnConformite& AResultat) {
    AppliquerChoixElevesEnCommun(AContexte, FTables, AResultat);
}

// --- view ---

QImage TFichePartieElevesEnCommun::Image(const QString& ANom) {
    // A picture that cannot be loaded gives a null image of size 0, which the constructor and
    // DessinerImage can still place and draw without a special case.
    std::unique_ptr<TGraphique> g = ChargerGraphiqueRessource(TClasseGraphique::Png, ANom);
    if (!g) return {};
    // Fuchsia pixels are keyed out, so the row's own background shows through the picture. This
    // has to be set before the displayable image is requested.
    g->Transparent = true;
    g->CouleurTransparente = clFuchsia;
    return g->ImageAffichable();
}

namespace {

// The columns of both lists: the model says what each cell shows.
class TColonneElevesEnCommun : public TInfoColonne {
public:
    // ANumero counts from 1 and also serves as the column's identifier; APaires tells which of the
    // two lists the column belongs to.
    TColonneElevesEnCommun(TModeleEcranElevesEnCommun& AModele, bool APaires, int ANumero, int ALargeur)
        : TInfoColonne(QString::number(ANumero), ALargeur, QString()),
          FModele(AModele),
          FPaires(APaires),
          FColonne(ANumero) {}

    // The painter is shared with the other cells, so the bold font and the pen are confined
    // between save and restore.
    void DessinerCelluleTitre(int, int, QRect& ARect, TListTarquoDrawState) override {
        QPainter& p = *TarquoStringList->Canvas();
        p.save();
        p.fillRect(ARect, TarquoStringList->FixedColor());
        QFont police = p.font();
        police.setBold(true);
        p.setFont(police);
        p.setPen(TarquoStringList->Couleurs().TexteFixe);
        QString texte;
        if (FPaires)
            texte = LoadResString(FColonne == 1   ? EcrPartieElevesEnCommun_RS_Partie1
                                  : FColonne == 2 ? EcrPartieElevesEnCommun_RS_Lien
                                                  : EcrPartieElevesEnCommun_RS_Partie2);
        else
            texte = FModele.TexteTitreColonneEleves(FColonne);
        DessinerTexteDansRect(p, ARect.adjusted(3, 0, -3, 0), texte, ftCentre | ftCentreVertical);
        p.restore();
    }

    void DessinerCellule(int, int ARow, QRect& ARect, TListTarquoDrawState AState) override {
        QPainter& p = *TarquoStringList->Canvas();
        // With one title row, grid row 1 is rank 0.
        const int rang = ARow - TarquoStringList->FixedRows();
        const bool selectionnee = AState & gdSelected;
        TJeuxCouleurs jeu;
        TKXSkinListe::JeuCouleursListe(TarquoStringList, jeu);
        p.save();
        if (FPaires) {
            const TypeCellulePaire c = FModele.CellulePaire(rang, FColonne, selectionnee && rang >= 0);
            // The class colour is tested before the selection, so a class line never looks
            // selected. The pen below follows the same rule.
            const QColor fond = c.LigneClasse  ? VersQColor(jeu.CouleurClaire)
                                : selectionnee ? TarquoStringList->Couleurs().Selection
                                               : VersQColor(jeu.CouleurLegere);
            p.fillRect(ARect, fond);
            // The square covers pixels 10 to 14 from the cell's left and the text starts at 18,
            // which leaves a gap of 3. Parts without a square keep the same indent, so the texts
            // line up.
            if (c.AvecCouleurPartition)
                p.fillRect(QRect(ARect.left() + 10, ARect.top() + 5, 5, 7), VersQColor(c.CouleurPartition));
            p.setPen(selectionnee && !c.LigneClasse ? QColor(Qt::white) : QColor(Qt::black));
            if (!c.Texte.isEmpty())
                DessinerTexteDansRect(p, ARect.adjusted(c.LigneClasse ? 3 : 18, 0, -3, 0), c.Texte,
                                      ftGauche | ftCentreVertical);
            if (!c.Image.isEmpty()) DessinerImage(p, ARect, c.Image);
        } else {
            const TypeLigneEleve l = FModele.LigneEleve(rang);
            p.fillRect(ARect, VersQColor(jeu.CouleurLegere));
            if (FColonne == 1) {
                p.setPen(l.Rouge ? QColor(Qt::red) : QColor(Qt::black));
                DessinerTexteDansRect(p, ARect.adjusted(3, 0, -3, 0), l.Texte, ftGauche | ftCentreVertical);
            } else if (FColonne == 2 ? l.DansPartie1 : l.DansPartie2) {
                // Column 2 stands for the first part and column 3 for the second.
                DessinerImage(p, ARect, cImageCoche);
            }
        }
        p.restore();
    }

private:
    static void DessinerImage(QPainter& p, const QRect& ARect, const QString& ANom) {
        const QImage image = TFichePartieElevesEnCommun::Image(ANom);
        p.drawImage(ARect.center() - QPoint(image.width() / 2, image.height() / 2), image);
    }

    // Refers to a member of the window, which is destroyed before the base class deletes the child
    // lists and their columns; a column's destructor must therefore not use it.
    TModeleEcranElevesEnCommun& FModele;
    bool FPaires;
    int FColonne;
};

// Builds one list with a column per width, numbered from 1: {178, 60, 178} gives columns 1, 2 and
// 3. The parent widget owns the list. The event handler is passed as a plain pointer and stays the
// window's, which detaches it in its destructor.
TKXSkinListe* CreerListeElevesEnCommun(QWidget* AParent, const QString& ANom, TEvenementsListe* AEvenements,
                                       TModeleEcranElevesEnCommun& AModele, bool APaires,
                                       std::initializer_list<int> ALargeurs) {
    auto* liste = new TKXSkinListe(AParent);
    liste->setObjectName(ANom);
    liste->SetEvenements(AEvenements);
    TTarquoStringList* l = liste->Liste();
    // With no fixed column, grid column 0 is column 1 of the model; the mouse handlers' arithmetic
    // relies on it.
    l->SetFixedCols(0);
    l->SetFixedRows(1);
    l->SetDefaultRowHeight(19);
    l->SetOptions(l->Options() | Opt(goVertLine) | Opt(goHorzLine) | Opt(goFixedVertLine) |
                  Opt(goFixedHorzLine));
    int numero = 1;
    for (const int largeur : ALargeurs)
        l->AjouterColonne(std::make_unique<TColonneElevesEnCommun>(AModele, APaires, numero++, largeur));
    liste->AscenseurH()->ActualiserBornes();
    return liste;
}

}  // namespace

// The pairs: class lines cannot be selected; a double click on the middle column
// restores or removes the link.
class TFichePartieElevesEnCommun::TEvenementsPaires : public TEvenementsListe {
public:
    explicit TEvenementsPaires(TFichePartieElevesEnCommun& AFiche) : FFiche(AFiche) {}
    // Accepts a row when its pair exists and has a first part, which rules out the title row and
    // the class lines. The pair is fetched by number, so asking does not move the current pair.
    std::optional<bool> SurRequeteSelection(TListCoord ACellule) override {
        const int rang = ACellule.Y - FFiche.ListeDeParties->Liste()->FixedRows();
        const uint32_t n = FFiche.FModele.PaireDeRang(rang);
        const TypePartieEleveEnCommun* p =
            n ? FFiche.FModele.Tables().Paires().GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
        return p && p->NumeroPartie1 != 0;
    }
    void SurSelection() override {
        TTarquoStringList* l = FFiche.ListeDeParties->Liste();
        // With nothing selected the current pair stays as it is.
        if (l->NombreLignesSelectionnees() == 0) return;
        FFiche.SelectionnerPaire(int(l->GetLigneSelectionnee(1)) - l->FixedRows());
    }
    // OnDblClick receives no position, so the last press is kept for it.
    void OnMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        FSouris = QPoint(X, Y);
    }
    void OnDblClick() override {
        TTarquoStringList* l = FFiche.ListeDeParties->Liste();
        const TListCoord c = l->MouseCoord(FSouris.x(), FSouris.y());
        if (!l->EstLigneDeDonnees(c.Y)) return;
        // The grid counts columns from 0 and the model from 1: the middle column arrives as 1 and
        // is passed on as 2.
        FFiche.DoubleClicPaire(c.Y - l->FixedRows(), c.X + 1);
    }

private:
    TFichePartieElevesEnCommun& FFiche;
    QPoint FSouris;
};

// The students: a click on a part's column toggles the student's membership there.
class TFichePartieElevesEnCommun::TEvenementsEleves : public TEvenementsListe {
public:
    explicit TEvenementsEleves(TFichePartieElevesEnCommun& AFiche) : FFiche(AFiche) {}
    // Here c.X is passed unchanged, because grid columns 1 and 2 are exactly part numbers 1 and 2.
    // Column 0, the names, does nothing, nor does a click outside the data rows.
    void OnMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) override {
        TTarquoStringList* l = FFiche.ListeEleves->Liste();
        const TListCoord c = l->MouseCoord(X, Y);
        if (!l->EstLigneDeDonnees(c.Y) || c.X < 1) return;
        FFiche.ClicEleve(c.Y - l->FixedRows(), c.X);
    }

private:
    TFichePartieElevesEnCommun& FFiche;
};

// The two event handlers are created before any widget exists, so their constructors may do no
// more than store the reference. The body then builds the widgets, several of which are placed
// from the measured width of an earlier label, so the order matters.
TFichePartieElevesEnCommun::TFichePartieElevesEnCommun(TElevesEnCommun& ATables, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner),
      FModele(ATables),
      FEvenementsPaires(std::make_unique<TEvenementsPaires>(*this)),
      FEvenementsEleves(std::make_unique<TEvenementsEleves>(*this)) {
    setObjectName(QStringLiteral("FichePartieElevesEnCommun"));
    SetCaption(LoadResString(EcrPartieElevesEnCommun_RS_Titre));
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    SetClientWidth(810);
    SetClientHeight(470);
    QWidget* client = Client();

    const auto label = [&](const char* ANom, const QString& ATexte, int X, int Y) {
        auto* l = new QLabel(ATexte, client);
        l->setObjectName(QString::fromLatin1(ANom));
        // Polishing applies the style's font now rather than at first display; without it the
        // width below could be measured in another font.
        l->ensurePolished();
        // Sized to its text in the face it draws with, so that the pictures follow it.
        l->setGeometry(X, Y, l->fontMetrics().horizontalAdvance(ATexte) + 4, 14);
        return l;
    };
    PremiereLigne = label("PremiereLigne", LoadResString(EcrPartieElevesEnCommun_RS_Ligne1), 10, 10);
    DeuxiemeLigne = label("DeuxiemeLigne", LoadResString(EcrPartieElevesEnCommun_RS_Ligne2), 10, 28);
    TroisiemeLigne = label("TroisiemeLigne", LoadResString(EcrPartieElevesEnCommun_RS_Ligne3), 10, 46);
    QuatriemeLigne =
        label("QuatriemeLigne", u"  "_qs + LoadResString(EcrPartieElevesEnCommun_RS_Ligne4), 10, 64);
    CinquiemeLigne = label("CinquiemeLigne", LoadResString(EcrPartieElevesEnCommun_RS_Ligne5), 10, 82);
    // The pictures stand after their lines, as the explanation names them.
    const QImage lien = Image(cImageLien), bonhomme = Image(cImageBonhomme);
    const auto icone = [&](const char* ANom, const QImage& AImage, int X, int Y) {
        auto* l = new QLabel(client);
        l->setObjectName(QString::fromLatin1(ANom));
        l->setPixmap(QPixmap::fromImage(AImage));
        // Centres the picture on the 14-pixel line, whose middle is at Y + 7: a picture 16 high on
        // the line at 46 starts at 46 + 7 - 8 = 45.
        l->setGeometry(X, Y + 7 - AImage.height() / 2, AImage.width(), AImage.height());
    };
    icone("ImageLienAvecEtudiants", lien, 10 + TroisiemeLigne->width() + 2, 46);
    // The text resumes after the picture with 2 pixels on each side of it, hence the 4 added to
    // the two widths.
    TroisiemeLigneSuite = label("TroisiemeLigneSuite", LoadResString(EcrPartieElevesEnCommun_RS_Ligne3Suite),
                                10 + TroisiemeLigne->width() + 4 + lien.width(), 46);
    icone("ImageLienEtudiantsSansLien", bonhomme, 10 + CinquiemeLigne->width(), 82);
    CinquiemeLignepoint =
        label("CinquiemeLignepoint", u"."_qs, 10 + CinquiemeLigne->width() + bonhomme.width(), 82);

    PanelAffichageListe = new QWidget(client);
    PanelAffichageListe->setObjectName(QStringLiteral("PanelAffichageListe"));
    PanelAffichageListe->setGeometry(0, 100, 810, 335);
    TitreListeDePartie = new TKXSkinPanelTitre(PanelAffichageListe);
    TitreListeDePartie->setObjectName(QStringLiteral("TitreListeDePartie"));
    TitreListeDePartie->setGeometry(5, 0, 440, 22);
    ListeDeParties = CreerListeElevesEnCommun(PanelAffichageListe, QStringLiteral("ListeDeParties"),
                                              FEvenementsPaires.get(), FModele, true, {178, 60, 178});
    ListeDeParties->setGeometry(5, 24, 440, 311);
    TitreEleveConcerne = new TKXSkinPanelTitre(PanelAffichageListe);
    TitreEleveConcerne->setObjectName(QStringLiteral("TitreEleveConcerne"));
    TitreEleveConcerne->setGeometry(450, 0, 355, 22);
    ListeEleves = CreerListeElevesEnCommun(PanelAffichageListe, QStringLiteral("ListeEleves"),
                                           FEvenementsEleves.get(), FModele, false, {140, 98, 98});
    ListeEleves->setGeometry(450, 24, 355, 311);

    BoutonRetablir = new TKXbsSkinButton(client);
    BoutonRetablir->setObjectName(QStringLiteral("BoutonRetablir"));
    BoutonRetablir->setGeometry(10, 441, 150, 25);
    BoutonRetablir->SetCaption(LoadResString(EcrPartieElevesEnCommun_RS_Retablir));
    BoutonRetablir->OnClick = [this] { BoutonRetablirClick(); };
    PanelAffichageBouton = new QWidget(client);
    PanelAffichageBouton->setObjectName(QStringLiteral("PanelAffichageBouton"));
    PanelAffichageBouton->setGeometry(646, 441, 160, 25);
    BoutonAnnuler = new TKXbsSkinButton(PanelAffichageBouton);
    BoutonAnnuler->setObjectName(QStringLiteral("BoutonAnnuler"));
    BoutonAnnuler->setGeometry(7, 0, 75, 25);
    BoutonAnnuler->SetCaption(LoadResString(EcrPartieElevesEnCommun_RS_Annuler));
    // Leaving this way makes Executer return false without the choices being applied through the
    // services.
    BoutonAnnuler->ModalResult = mrCancel;
    BoutonAnnuler->Cancel = true;
    BoutonValider = new TKXbsSkinButton(PanelAffichageBouton);
    BoutonValider->setObjectName(QStringLiteral("BoutonValider"));
    BoutonValider->setGeometry(82, 0, 75, 25);
    BoutonValider->SetCaption(LoadResString(EcrPartieElevesEnCommun_RS_Valider));
    // No ModalResult is set on this button: the window must close after the choices have been
    // applied, which BoutonValiderClick does itself.
    BoutonValider->OnClick = [this] { BoutonValiderClick(); };
    BoutonValider->setEnabled(false);

    // Comes last because it touches both lists, both titles and the "Valider" button, which it
    // enables if nothing is left to resolve.
    Actualiser();
}

TFichePartieElevesEnCommun::~TFichePartieElevesEnCommun() {
    // The lists are child widgets and outlive the handlers, which are freed as members before the
    // base class deletes its children. Detaching them keeps a late event from reaching a freed
    // handler.
    ListeDeParties->SetEvenements(nullptr);
    ListeEleves->SetEvenements(nullptr);
}

// Brings the whole view in line with the model after a gesture. The row count is set before the
// selection, and the selection is rebuilt from the current pair, so the model and not the grid
// decides what is selected.
void TFichePartieElevesEnCommun::Actualiser() {
    TitreListeDePartie->SetCaption(FModele.TitreListePaires());
    TitreEleveConcerne->SetCaption(FModele.TitreEleves());
    ListeDeParties->DefinirNombreLignes(FModele.NombrePaires(), 0, 0);
    TTarquoStringList* paires = ListeDeParties->Liste();
    paires->ViderSelection();
    if (const int rang = FModele.RangPaireCourante(); rang >= 0) paires->DefinirSelection({uint32_t(rang)});
    paires->viewport()->update();
    ListeEleves->DefinirNombreLignes(FModele.NombreEleves(), 0, 0);
    // The repaint is asked for explicitly because a gesture can change ticks or colours while the
    // number of rows stays the same.
    ListeEleves->Liste()->viewport()->update();
    BoutonValider->setEnabled(FModele.ValiderActif());
}

// A refused rank changes nothing in the model, so the view is left as it is.
void TFichePartieElevesEnCommun::SelectionnerPaire(int ARang) {
    if (FModele.SelectionnerPaire(ARang)) Actualiser();
}

void TFichePartieElevesEnCommun::DoubleClicPaire(int ARang, int AColonne) {
    if (AColonne != 2) return;
    // False means that a link between classes was refused. The refresh below runs in that case
    // too, since the double click may already have made another pair current.
    if (!FModele.DoubleClicLien(ARang))
        MessageSimple(true, LoadResString(EcrPartieElevesEnCommun_RS_LienImpossibleTexte),
                      LoadResString(EcrPartieElevesEnCommun_RS_LienImpossible), MS_Erreur, MS_BoutonsOK);
    Actualiser();
}

void TFichePartieElevesEnCommun::ClicEleve(int ARang, int AColonne) {
    FModele.ClicEleve(ARang, AColonne);
    // Unticking a student can change the pair's picture, the title's count and whether "Valider"
    // is enabled, so everything is refreshed and not just the row clicked.
    Actualiser();
}

void TFichePartieElevesEnCommun::BoutonRetablirClick() {
    FModele.RetablirTousLesLiens();
    Actualiser();
}

void TFichePartieElevesEnCommun::BoutonValiderClick() {
    // The condition is tested again because this method is public and can be called without going
    // through the button.
    if (!FModele.ValiderActif()) return;
    // Receives the outcome when the method is called outside Executer, where FResultat is null.
    TypeResultMiseEnConformite resultat;
    FModele.Valider(ContexteEnCours(), FResultat ? *FResultat : resultat);
    done(mrOk);
}

// FResultat points to the caller's object just for the modal run and is cleared afterwards, so a
// later click cannot write to an object that is gone. If the window closes without "Valider",
// nothing here fills AResultat.
bool TFichePartieElevesEnCommun::Executer(TypeResultMiseEnConformite& AResultat) {
    FResultat = &AResultat;
    const int retour = ShowModal();
    FResultat = nullptr;
    return retour == mrOk;
}

namespace {

// Each call builds its own window on the stack, which lives until the modal run ends. The tables
// stay the caller's and must outlive the call.
class TEcranElevesEnCommunKit : public IEcranElevesEnCommun {
public:
    bool Afficher(TElevesEnCommun& ATables, TypeResultMiseEnConformite& AResultat) override {
        TFichePartieElevesEnCommun fiche(ATables);
        return fiche.Executer(AResultat);
    }
};

}  // namespace

// The screen holds no state of its own, so the caller, who owns the result, may call Afficher on
// it more than once.
std::unique_ptr<IEcranElevesEnCommun> TFabriqueEcranElevesEnCommun::CreerEcran() {
    return std::make_unique<TEcranElevesEnCommunKit>();
}

void TFabriqueEcranElevesEnCommun::AfficherRapport(const QString& ATexte) {
    MessageSimple(true, ATexte, QString(), MS_Information, MS_BoutonsOK);
}

}  // namespace orv
