/*
 * Searches a folder tree level by level for files whose names match typed patterns, and shows,
 * sorts, deletes or opens the results. The model does the walk on the calling thread and reports
 * through its listener; the dialog is that listener and runs pending window messages between two
 * folders, so clicks re-enter the model while its loop is still on the stack. Stopping is
 * therefore a shared flag that the loop reads. Found records live in an indexed table, and the
 * shown rows are pointers into it, so the table must outlive them. Control handlers change the
 * model first, then refresh the controls from it.
 */
#include "admin/plannings/RechercheBase.h"

#include <QApplication>
#include <QDateTime>
#include <QFileIconProvider>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cstring>
#include <utility>

#include "admin/frame/ContexteAdministration.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/ContexteProcessus.h"
#include "foundation/runtime/CorrespondanceMasque.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/MessageSimple.h"
#include "platform/Fichiers.h"
#include "ui/kit/controls/BoutonSkin.h"
#include "ui/kit/controls/ControlesPack.h"
#include "ui/kit/controls/EditsSkin.h"
#include "ui/kit/controls/GroupBox.h"
#include "ui/kit/lists/SkinListe.h"
#include "ui/kit/lists/TexteCellule.h"
#include "ui/kit/skin/GestionSkin.h"
#include "ui/kit/workspace/DialoguesFichiers.h"

namespace orv {

namespace {

using Col = TypeColonneRecherche;

constexpr char16_t cSeparateur = u'/';

// Nom is also the key by which the drawing and header click code recognise a column;
// DessinerCellule compares the same names as literals, so a renamed column must change there too.
struct TColonneRechercheAffichee {
    const char16_t* Nom;  // the column's name in the list
    const char16_t* Titre;
    Col Colonne;
};
// The order must match the widths array in InitialiserColonnes, which is read with the same index.
constexpr TColonneRechercheAffichee cColonnesRecherche[] = {
    {u"Nom", u"Nom", Col::Nom},
    {u"Dossier", u"Dans le dossier", Col::Dossier},
    {u"Taille", u"Taille", Col::Taille},
    {u"Modifie", u"Modifié", Col::DateModif},
};

// In this pattern mm is the month and nn the minutes.
QString TexteDateRecherche(TDateTime ADate) {
    return FormatDateTime(u"dd/mm/yyyy hh:nn", ADate);
}

// Adds a separator only where the folder lacks one: "/data" and "a.orv" give "/data/a.orv", while
// "/" and "data" give "/data".
QString Joindre(const QString& ADossier, const QString& ANom) {
    return ADossier.endsWith(cSeparateur) ? ADossier + ANom : ADossier + cSeparateur + ANom;
}

}  // namespace

// --- the found files

TXiLigne::TXiLigne()
    : FIndexNom(CreerIndex<TCle<Champ<&TypeLigne::Nom>>>(false)),
      FIndexDossier(CreerIndex<TCle<Champ<&TypeLigne::Dossier>>>(false)),
      FIndexTaille(CreerIndex<TCle<ChampTailleLigne>>(false)),
      FIndexDate(CreerIndex<TCle<Champ<&TypeLigne::DateModif>>>(false)) {}

// Works in two steps: the column's index turns the rank into a record number, then the number
// gives the record. Number 0 means that no record has this rank.
const TypeLigne* TXiLigne::LigneDeRang(TypeColonneRecherche AColonne, int ARang) const {
    uint32_t n = 0;
    switch (AColonne) {
        case Col::Nom:
            n = FIndexNom->NumeroDeRang(ARang);
            break;
        case Col::Dossier:
            n = FIndexDossier->NumeroDeRang(ARang);
            break;
        case Col::Taille:
            n = FIndexTaille->NumeroDeRang(ARang);
            break;
        case Col::DateModif:
            n = FIndexDate->NumeroDeRang(ARang);
            break;
    }
    return n ? GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
}

// --- texts and patterns

QStringList DecouperMasques(const QString& ATexte) {
    QStringList masques;
    QString texte = ATexte;
    texte.replace(u';', u' ');
    for (QString m : texte.split(u' ', Qt::SkipEmptyParts)) {
        if (!m.contains(u'.') && !m.contains(u'*')) m += u"*.*"_qs;
        masques << m;
    }
    return masques;
}

// The division drops the remainder before one is added: 1023 shows "1023", 1024 shows 2 Ko, 1536
// also 2 and 2048 shows 3.
QString TexteTailleRecherche(int64_t AOctets, bool ABlanc) {
    if (AOctets < 1024) return QString::number(AOctets);
    return QString::number(AOctets / 1024 + 1) + (ABlanc ? u" Ko"_qs : u"Ko"_qs);
}

// "/srv//data/" splits into an empty part, "srv", an empty part, "data" and an empty part, and
// comes back as "/srv/data". The first part is taken even when empty, which keeps the leading
// separator of an absolute path.
QString DossierAffiche(const QString& ADossier) {
    const QStringList parties = ADossier.split(cSeparateur);
    QString r = parties.value(0);
    for (qsizetype i = 1; i < parties.size(); ++i)
        if (!parties[i].isEmpty()) r += cSeparateur + parties[i];
    // The root alone: its separator stays.
    return r.isEmpty() && ADossier.startsWith(cSeparateur) ? QString(cSeparateur) : r;
}

// --- the model

TModeleRechercheBase::TModeleRechercheBase(const QString& ADossier) : FDossier(ADossier) {}

// FMasques is left alone: the patterns are split when the next search starts.
void TModeleRechercheBase::ChangerMotifs(const QString& ATexte) {
    FMotifs = ATexte;
    FOuvrirActif = false;
}

// Only raises the flag. A walk in progress ends at its next check, between two folders, and
// Rechercher itself then restores the state.
void TModeleRechercheBase::Arreter() {
    FOuvrirActif = false;
    FArret = true;
}

// Builds, for example, "3 fichier(s) trouvé(s) sur 12 dossiers parcourus."; AStoppee swaps only
// the closing words.
void TModeleRechercheBase::AfficherCompteurs(bool AStoppee) {
    FTexteTrouve = QString::number(FNbFichiersTrouves) + u' ' + LoadResString(RechercheBase_RS_Trouves) +
                   u' ' + QString::number(FNbDossiersParcourus) + u' ' +
                   LoadResString(AStoppee ? RechercheBase_RS_Stoppee : RechercheBase_RS_Parcourus);
    if (FEcouteur) FEcouteur->SurCompteurs();
}

void TModeleRechercheBase::Rechercher() {
    // The walk lets window messages run, so a second call could arrive while the first is still
    // active; it would replace the table under the running loop.
    if (FEnRecherche) return;
    FTexteTrouve.clear();
    FMasques = DecouperMasques(FMotifs);
    FOuvrirActif = false;
    FArret = false;
    // From here the row count and LigneAffichee read the table's name index instead of FAffichees,
    // and the enabling rules switch to their searching state before the listener is told.
    FEnRecherche = true;
    FSelection = -1;
    // A new table frees the old records, so the pointers in FAffichees must be dropped before
    // anything reads them again.
    FLignes = std::make_unique<TXiLigne>();
    FAffichees.clear();
    FApresTri = false;
    FNbFichiersTrouves = 0;
    FNbDossiersParcourus = 0;
    if (FEcouteur) FEcouteur->SurCompteurs();
    // Breadth first, with two alternating folder lists: no recursion, and the shallow
    // folders, where bases usually sit, come first.
    std::vector<QString> niveau, suivant;
    // The start folder is handled outside the loop, before any message runs, so it is searched in
    // full before a stop can take effect.
    RechercherDans(FDossier, &niveau);
    while (!niveau.empty() && !FArret) {
        // While niveau is read, suivant collects the folders one level down. With A and B in
        // niveau and C inside A, suivant ends as C alone and becomes the next niveau.
        suivant.clear();
        for (const QString& d : niveau) {
            // The flag is tested again right after the messages have run, so a stop that arrives
            // there prevents the next folder from being read.
            if (FEcouteur) FEcouteur->SurEntreDossiers();
            if (FArret) break;
            RechercherDans(d, &suivant);
        }
        // After a stop suivant may be incomplete; the loop condition ends the walk before it is
        // used.
        std::swap(niveau, suivant);
    }
    // The list sorts its rows by name as they come; from here on they are kept apart from
    // the found files, which a deletion leaves whole.
    const int n = int(FLignes->NombreArticles());
    FAffichees.reserve(size_t(n));
    for (int rang = 1; rang <= n; ++rang)
        if (const TypeLigne* l = FLignes->LigneDeRang(Col::Nom, rang)) FAffichees.push_back(l);
    // Lowered after FAffichees is filled, because the row count and LigneAffichee switch to that
    // vector at this point.
    FEnRecherche = false;
    // The last folder left the ordinary text, so a stopped walk has to write its own.
    if (FArret) AfficherCompteurs(true);
    // Needed even after a complete walk: the controls were last refreshed while FEnRecherche was
    // still true.
    if (FEcouteur) FEcouteur->SurCompteurs();
}

// Handles one folder: its subfolders are appended to ASousDossiers for a later turn, not entered
// here, and its matching files become rows.
void TModeleRechercheBase::RechercherDans(const QString& ADossier, std::vector<QString>* ASousDossiers) {
    // A folder that cannot be listed gives no entry and no error.
    std::vector<platform::EntreeDossier> entrees;
    platform::SystemeFichiers::Courant().Lister(ADossier, entrees);
    // Links are neither walked nor listed: a link to a parent would walk for ever, and the
    // file a link names is found where it lies.
    for (const platform::EntreeDossier& e : entrees)
        if (e.Genre == platform::GenreEntreeDossier::Dossier)
            ASousDossiers->push_back(Joindre(ADossier, e.Nom));
    // Each pattern on its own, as typed: a file two patterns name is found twice.
    for (const QString& masque : std::as_const(FMasques))
        for (const platform::EntreeDossier& e : entrees)
            if (e.Genre == platform::GenreEntreeDossier::Fichier && CorrespondMasque(e.Nom, masque))
                AjouterUnFichierALaListe(ADossier, e.Nom);
    // Counted after its files and even when the listing gave nothing, so the text shown during the
    // walk covers finished folders.
    ++FNbDossiersParcourus;
    AfficherCompteurs(false);
}

void TModeleRechercheBase::AjouterUnFichierALaListe(const QString& ADossier, const QString& ANom) {
    TypeLigne ligne;
    ligne.Nom = ANom;
    // The row keeps the shortened form, from which Chemin later rebuilds the path to open or
    // delete; the status call below uses the folder as walked.
    ligne.Dossier = DossierAffiche(ADossier);
    platform::EtatChemin etat;
    int erreur = 0;
    // If the status cannot be read, the file is still listed, with size 0 and date 0.
    if (platform::SystemeFichiers::Courant().Etat(Joindre(ADossier, ANom), etat, erreur)) {
        ligne.Taille = etat.Taille;
        // The modification time is in milliseconds since the epoch; Qt turns it into local time.
        ligne.DateModif = DateHeureDepuisQDateTime(QDateTime::fromMSecsSinceEpoch(etat.Modification));
    }
    // Inserted before the listener is called, since the dialog answers by asking for the new row
    // count.
    FLignes->Inserer(ligne);
    ++FNbFichiersTrouves;
    if (FEcouteur) FEcouteur->SurLigneAjoutee();
    AfficherCompteurs(false);
}

// A row out of range clears the selection and returns early, so emptying the list's selection does
// not stop a running search.
void TModeleRechercheBase::Selectionner(int ALigne) {
    if (ALigne < 0 || ALigne >= NombreLignesAffichees()) {
        FSelection = -1;
        FOuvrirActif = false;
        return;
    }
    FSelection = ALigne;
    // No further folder is read after this, so no new file can shift the row number just stored.
    FArret = true;  // a selection during a search ends it
    FOuvrirActif = Chemin(ALigne).toLower().contains(u".orv"_qs);
}

// Reads the found files again in the index order of the column, so the disk is not touched. Before
// the first search there is no table and only the open button goes off.
void TModeleRechercheBase::Trier(TypeColonneRecherche AColonne) {
    FOuvrirActif = false;
    if (!FLignes) return;
    // A row number would name another file in the new order.
    FSelection = -1;
    FApresTri = true;
    FAffichees.clear();
    const int n = int(FLignes->NombreArticles());
    FAffichees.reserve(size_t(n));
    for (int rang = 1; rang <= n; ++rang)
        if (const TypeLigne* l = FLignes->LigneDeRang(AColonne, rang)) FAffichees.push_back(l);
}

// During a walk the count comes from the table, so each file found shows at once; afterwards it
// comes from FAffichees, which deletions can make shorter.
int TModeleRechercheBase::NombreLignesAffichees() const {
    if (FEnRecherche) return FLignes ? int(FLignes->NombreArticles()) : 0;
    return int(FAffichees.size());
}

const TypeLigne* TModeleRechercheBase::LigneAffichee(int ALigne) const {
    if (ALigne < 0 || ALigne >= NombreLignesAffichees()) return nullptr;
    // Shown rows count from 0 and index ranks from 1, so row 0 is rank 1.
    return FEnRecherche ? FLignes->LigneDeRang(Col::Nom, ALigne + 1) : FAffichees[size_t(ALigne)];
}

QString TModeleRechercheBase::TexteTaille(int ALigne) const {
    const TypeLigne* l = LigneAffichee(ALigne);
    return l ? TexteTailleRecherche(l->Taille, FApresTri) : QString();
}

QString TModeleRechercheBase::TexteDate(int ALigne) const {
    const TypeLigne* l = LigneAffichee(ALigne);
    return l ? TexteDateRecherche(l->DateModif) : QString();
}

// A row out of range or a walk in progress returns false with AErreur empty; a failed deletion
// fills it with the path and, when there is an error code, the system's text.
bool TModeleRechercheBase::Supprimer(int ALigne, QString& AErreur) {
    AErreur.clear();
    const QString chemin = Chemin(ALigne);
    // Rows go only once the walk is over.
    if (chemin.isEmpty() || FEnRecherche) return false;
    int erreur = 0;
    if (!platform::SystemeFichiers::Courant().Supprimer(chemin, erreur)) {
        // The row stays: the file is still there.
        AErreur = Format(LoadResString(RechercheBase_RS_SuppressionImpossible), {chemin});
        if (erreur) AErreur += u"\r\n"_qs + QString::fromLocal8Bit(std::strerror(erreur));
        return false;
    }
    // Only the pointer goes. The rows below move up by one, which is why the selection is cleared
    // next.
    FAffichees.erase(FAffichees.begin() + ALigne);
    FSelection = -1;
    FOuvrirActif = false;
    return true;
}

QString TModeleRechercheBase::Chemin(int ALigne) const {
    const TypeLigne* l = LigneAffichee(ALigne);
    return l ? Joindre(l->Dossier, l->Nom) : QString();
}

// --- the dialog

TFicheRechercherBase::TFicheRechercherBase(const QString& ADossier,
                                           std::function<bool(const QString&)> AOuvrirBase, QWidget* AOwner)
    : TKXSkinFormArrondie(AOwner),
      FModele(ADossier),
      FOuvrirBase(std::move(AOuvrirBase)),
      FIcones(std::make_unique<QFileIconProvider>()) {
    setObjectName(u"FicheRechercherBase"_qs);
    SetAide(false);
    SetConfiguration(false);
    SetFermer(true);
    SetClientWidth(640);
    SetClientHeight(440);
    SetCaption(LoadResString(RechercheBase_RS_Caption));
    QWidget* client = Client();
    // Every control is created with a parent, which deletes it in Qt; the member pointers do not
    // own anything.
    const auto nommer = [](QWidget* AControle, const char* ANom, QRect AGeometrie) {
        AControle->setObjectName(QString::fromLatin1(ANom));
        AControle->setGeometry(AGeometrie);
    };
    const auto bouton = [&](QWidget* AParent, const char* ANom, QRect AGeometrie, const QString& ACaption) {
        auto* b = new TKXbsSkinButton(AParent);
        nommer(b, ANom, AGeometrie);
        b->UseSkinSize = false;
        b->SetCaption(ACaption);
        return b;
    };

    GroupBox1 = new TKXSkinGroupBox(client);
    nommer(GroupBox1, "GroupBox1", {8, 6, 480, 84});
    GroupBox1->SetCaption(u' ' + LoadResString(RechercheBase_RS_Rechercher) + u' ');
    auto* labelNom = new QLabel(u"Nom :"_qs, GroupBox1);
    nommer(labelNom, "LabelNom", {10, 26, 50, 20});
    EditNom = new TKXbsSkinEdit(GroupBox1);
    nommer(EditNom, "EditNom", {62, 24, 408, 21});
    auto* labelDans = new QLabel(u"Dans :"_qs, GroupBox1);
    nommer(labelDans, "LabelDans", {10, 54, 50, 20});
    EditPath = new TKXbsSkinEdit(GroupBox1);
    nommer(EditPath, "EditPath", {62, 52, 376, 21});
    EditPath->setReadOnly(true);
    BtnModifier = bouton(GroupBox1, "BtnModifier", {442, 51, 28, 23}, u"..."_qs);

    Rechercher = bouton(client, "Rechercher", {500, 12, 130, 25}, u"Rec&hercher"_qs);
    Arreter = bouton(client, "Arreter", {500, 42, 130, 25}, u"Arr&êter"_qs);
    auto* resultats = new QLabel(u"Résultats"_qs, client);
    nommer(resultats, "LabelResultats", {8, 96, 200, 18});
    PanelTrouve = new QLabel(client);
    nommer(PanelTrouve, "PanelTrouve", {8, 114, 624, 18});
    ListeRecherche = new TKXSkinListe(client);
    nommer(ListeRecherche, "ListeRecherche", {8, 134, 624, 220});
    ListeRecherche->SetEvenements(this);
    PanelverrouillageAuto = new TKXbsSkinPanel(client);
    nommer(PanelverrouillageAuto, "PanelverrouillageAuto", {8, 362, 624, 30});
    auto* texteVerrouillage =
        new QLabel(LoadResString(RechercheBase_RS_VerrouillageSuspendu), PanelverrouillageAuto);
    texteVerrouillage->setObjectName(u"TexteVerrouillageAuto"_qs);
    texteVerrouillage->setAlignment(Qt::AlignCenter);
    auto* disposition = new QHBoxLayout(PanelverrouillageAuto);
    disposition->setContentsMargins(4, 2, 4, 2);
    disposition->addWidget(texteVerrouillage);
    OuvrirFichier = bouton(client, "OuvrirFichier", {8, 404, 220, 26}, u"Ouvrir le fichier sélectionné"_qs);
    Annuler = bouton(client, "Annuler", {552, 404, 80, 26}, u"Annuler"_qs);
    Annuler->Cancel = true;

    // The column widths come from the list's width, so this must follow its setGeometry.
    InitialiserColonnes();
    EditNom->setText(FModele.Motifs());
    EditPath->setText(FModele.Dossier());

    // Connected after the first setText, so filling the field does not count as typing.
    QObject::connect(EditNom, &QLineEdit::textChanged, this, [this](const QString&) { ComboRechChange(); });
    Rechercher->OnClick = [this] { RechercherClick(); };
    Arreter->OnClick = [this] { ArreterClick(); };
    BtnModifier->OnClick = [this] { BtnModifierClick(); };
    OuvrirFichier->OnClick = [this] { OuvrirFichierClick(); };
    Annuler->OnClick = [this] { reject(); };

    if (const Ref<IGestionSkin> skin = GestionSkin()) skin->AppliquerSkin(this, 0);
    // The listener is set once all controls exist, because its callbacks use them.
    FModele.SetEcouteur(this);
    Actualiser();
}

TFicheRechercherBase::~TFicheRechercherBase() {
    FModele.SetEcouteur(nullptr);
    // The list may still paint while the window goes: it forgets its owner.
    ListeRecherche->SetEvenements(nullptr);
}

void TFicheRechercherBase::InitialiserColonnes() {
    TTarquoStringList* liste = ListeRecherche->Liste();
    liste->SetFixedCols(0);
    // One title row. Grid rows are therefore one ahead of the model's rows, and the handlers
    // subtract FixedRows.
    liste->SetFixedRows(1);
    liste->SetTarquoOptions(TTarquoOptions(OptT(AvecModification)));
    const auto titre = [this](TTarquoStringList* l, int c, int, QRect& r, TListTarquoDrawState) {
        DessinerTitre(l, c, r);
    };
    const auto cellule = [this](TTarquoStringList* l, int c, int r0, QRect& r, TListTarquoDrawState) {
        DessinerCellule(l, c, r0, r);
    };
    // The list's edit hook serves as an open command: AContinuer refuses the edit and the selected
    // file is opened instead.
    const auto edition = [this](TTarquoStringList*, int, int, TypeToucheDeValidation&, bool& AContinuer) {
        AContinuer = false;
        OuvrirFichierClick();
    };
    // "Modifié" 105, "Taille" 70, the rest two thirds for the folder and one for the name.
    const int reste = std::max(ListeRecherche->width() - 195 - 20, 90);
    // With the list at 624, reste is 409 and the widths are 136, 272, 70 and 105. The floor of 90
    // keeps 30 and 60 for name and folder in a narrow list.
    const int largeurs[] = {reste / 3, reste * 2 / 3, 70, 105};
    for (size_t i = 0; i < std::size(cColonnesRecherche); ++i)
        ListeRecherche->AjouterColonneAvecMethodes(QString::fromUtf16(cColonnesRecherche[i].Nom), largeurs[i],
                                                   titre, {}, cellule, edition, {});
    ListeRecherche->DefinirNombreLignes(0, 0, 0);
}

void TFicheRechercherBase::DessinerTitre(TTarquoStringList* AListe, int ACol, QRect& ARect) {
    QPainter& p = *AListe->Canvas();
    p.fillRect(ARect, AListe->FixedColor());
    // The column is identified by name, not by its place in the table above, so the title follows
    // the displayed order.
    const QString nom = AListe->GetNomColParRangAffiche(ACol + 1);
    for (const TColonneRechercheAffichee& c : cColonnesRecherche)
        if (nom == QString::fromUtf16(c.Nom))
            DessinerTexteDansRect(p, ARect, QString::fromUtf16(c.Titre), ftCentre | ftCentreVertical);
}

QIcon TFicheRechercherBase::IconeDe() {
    // The platform's file icon, asked once: a row costs no look at the disk while painting.
    if (FIconeFichier.isNull()) FIconeFichier = FIcones->icon(QAbstractFileIconProvider::File);
    return FIconeFichier;
}

void TFicheRechercherBase::DessinerCellule(TTarquoStringList* AListe, int ACol, int ARow, QRect& ARect) {
    // Grid row 1 is model row 0. A row the model does not know gives null and is left unpainted.
    const int rang = ARow - AListe->FixedRows();
    const TypeLigne* l = FModele.LigneAffichee(rang);
    if (!l) return;
    QPainter& p = *AListe->Canvas();
    const QString nom = AListe->GetNomColParRangAffiche(ACol + 1);
    if (nom == u"Nom"_qs) {
        const QIcon icone = IconeDe();
        const int cote = 16;
        // Centred in height: in a row 20 high the icon starts 2 below the top. The text then
        // begins 20 from the left edge, clear of it.
        icone.paint(&p, QRect(ARect.left() + 2, ARect.top() + (ARect.height() - cote) / 2, cote, cote));
        QRect texte = ARect;
        texte.setLeft(ARect.left() + cote + 4);
        DessinerTexteCellule(p, texte, 1, 2, l->Nom, ftGauche);
    } else if (nom == u"Dossier"_qs)
        DessinerTexteCellule(p, ARect, 3, 2, l->Dossier, ftGauche);
    else if (nom == u"Taille"_qs)
        DessinerTexteCellule(p, ARect, 3, 2, FModele.TexteTaille(rang), ftDroite);
    else
        DessinerTexteCellule(p, ARect, 3, 2, FModele.TexteDate(rang), ftGauche);
}

// Copies the model's state to the controls. EditNom is only enabled or disabled, since its text
// travels the other way, through ComboRechChange.
void TFicheRechercherBase::Actualiser() {
    EditNom->setEnabled(FModele.SaisieActive());
    BtnModifier->setEnabled(FModele.SaisieActive());
    Rechercher->setEnabled(FModele.RechercherActif());
    Arreter->setEnabled(FModele.ArreterActif());
    Annuler->setEnabled(FModele.AnnulerActif());
    OuvrirFichier->setEnabled(FModele.OuvrirActif());
    PanelTrouve->setText(FModele.TexteTrouve());
    EditPath->setText(FModele.Dossier());
}

void TFicheRechercherBase::RechercherClick() {
    if (!FModele.RechercherActif()) return;
    ListeRecherche->Liste()->ViderSelection();
    // Returns only when the walk has ended; until then the rows and counters reach the screen
    // through the listener calls.
    FModele.Rechercher();
    ListeRecherche->DefinirNombreLignes(FModele.NombreLignesAffichees(), 0, 0);
    Actualiser();
}

void TFicheRechercherBase::ArreterClick() {
    FModele.Arreter();
    Actualiser();
}

void TFicheRechercherBase::BtnModifierClick() {
    QString dossier = FModele.Dossier();
    if (!TKXDialogueFichiers::ChoisirRepertoire(dossier, LoadResString(RechercheBase_RS_RechercherDans),
                                                u"Valider"_qs, this) ||
        dossier.isEmpty())
        return;
    // Takes effect at the next search; the rows already found stay.
    FModele.ChangerDossier(dossier);
    Actualiser();
}

void TFicheRechercherBase::ComboRechChange() {
    FModele.ChangerMotifs(EditNom->text());
    Actualiser();
}

// Passes the first selected row to the model, or -1 when nothing is selected: grid row 3 becomes
// model row 2.
void TFicheRechercherBase::ListeRechercheClick() {
    const TTarquoStringList* liste = ListeRecherche->Liste();
    const int ligne = liste->NombreLignesSelectionnees() > 0
                          ? int(liste->GetLigneSelectionnee(1)) - liste->FixedRows()
                          : -1;
    FModele.Selectionner(ligne);
    Actualiser();
}

void TFicheRechercherBase::ListeRechercheColumnClick(int AColonne) {
    // A name missing from the table leaves the sort on the name column.
    Col colonne = Col::Nom;
    const QString nom = ListeRecherche->Liste()->GetNomColParRangAffiche(AColonne + 1);
    for (const TColonneRechercheAffichee& c : cColonnesRecherche)
        if (nom == QString::fromUtf16(c.Nom)) colonne = c.Colonne;
    FModele.Trier(colonne);
    ListeRecherche->Liste()->ViderSelection();
    // The count is set again because a sort can bring back deleted rows; the repaint is needed
    // when the count stays the same but the order changes.
    ListeRecherche->DefinirNombreLignes(FModele.NombreLignesAffichees(), 0, 0);
    ListeRecherche->Liste()->viewport()->update();
    Actualiser();
}

void TFicheRechercherBase::SupprimerSelection() {
    const int ligne = FModele.LigneSelectionnee();
    const QString chemin = FModele.Chemin(ligne);
    if (chemin.isEmpty()) return;
    if (MessageSimple(true, LoadResString(RechercheBase_RS_Ecraser) + u"\r\n"_qs + chemin, QString(),
                      MS_Question, MS_BoutonsOuiNon) != MS_ReponseOui)
        return;
    QString erreur;
    if (!FModele.Supprimer(ligne, erreur)) {
        MessageSimple(true, erreur, QString(), MS_Erreur, MS_BoutonsOK);
        return;
    }
    ListeRecherche->Liste()->ViderSelection();
    ListeRecherche->DefinirNombreLignes(FModele.NombreLignesAffichees(), 0, 0);
    ListeRecherche->Liste()->viewport()->update();
    Actualiser();
}

// Double clicks and the edit hook come here without passing through the button, so its enabling
// rule is tested again.
void TFicheRechercherBase::OuvrirFichierClick() {
    if (!FModele.OuvrirActif() || !FOuvrirBase) return;
    // A failed opening keeps the dialog: its own message has told why.
    if (FOuvrirBase(FModele.Chemin(FModele.LigneSelectionnee()))) done(mrOk);
}

// If the close arrives through SurEntreDossiers, Rechercher is still on the stack; the flag makes
// it leave its loop as soon as the messages are done.
void TFicheRechercherBase::done(int AResultat) {
    FModele.Arreter();
    TKXSkinFormArrondie::done(AResultat);
}

void TFicheRechercherBase::SurSelection() {
    ListeRechercheClick();
}

void TFicheRechercherBase::OnClick() {
    ListeRechercheClick();
}

void TFicheRechercherBase::OnDblClick() {
    OuvrirFichierClick();
}

// Only a left press in the title row sorts; presses on file rows are left to the selection
// handlers.
void TFicheRechercherBase::OnMouseDown(Qt::MouseButton AButton, Qt::KeyboardModifiers, int X, int Y) {
    if (AButton != Qt::LeftButton) return;
    const TListCoord c = ListeRecherche->Liste()->MouseCoord(X, Y);
    if (c.X >= 0 && c.Y >= 0 && c.Y < ListeRecherche->Liste()->FixedRows()) ListeRechercheColumnClick(c.X);
}

void TFicheRechercherBase::OnKeyDown(int& AKey, Qt::KeyboardModifiers) {
    if (AKey != Qt::Key_Delete) return;
    AKey = 0;
    SupprimerSelection();
}

void TFicheRechercherBase::SurEntreDossiers() {
    // Clicks, keys and repaints are handled here during a walk, so any handler may run in the
    // middle of Rechercher. The model's tests of FEnRecherche and FArret rely on this being the
    // point of re-entry.
    QCoreApplication::processEvents();
}

void TFicheRechercherBase::SurLigneAjoutee() {
    ListeRecherche->DefinirNombreLignes(FModele.NombreLignesAffichees(), 0, 0);
}

void TFicheRechercherBase::SurCompteurs() {
    Actualiser();
}

void AfficherRechercheBase() {
    const TContexteAdministration& c = ContexteAdministration();
    QString dossier;
    if (IContexteProcessus* processus = ContexteProcessus()) dossier = processus->RepertoireDonnees();
    // Without a process context, or when it names no data folder, the search starts in the current
    // directory.
    if (dossier.isEmpty()) dossier = platform::DossierCourant();
    // The lock comes back however the dialog ends.
    struct TSuspension {
        // Declared before the dialog, so it is destroyed after it: the lock resumes once the
        // dialog is gone, even if an exception unwinds this function. The callback is optional and
        // is tested both times.
        const TContexteAdministration& C;
        explicit TSuspension(const TContexteAdministration& AC) : C(AC) {
            if (C.SuspendreVerrouillageAutomatique) C.SuspendreVerrouillageAutomatique(true);
        }
        ~TSuspension() {
            if (C.SuspendreVerrouillageAutomatique) C.SuspendreVerrouillageAutomatique(false);
        }
    } suspension(c);
    TFicheRechercherBase fiche(dossier, c.OuvrirBase, QApplication::activeWindow());
    fiche.ShowModal();
}

}  // namespace orv
