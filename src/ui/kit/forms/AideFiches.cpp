/*
 * Shows help sheets kept as text forms in the program's resources. The hosting frame parses a
 * sheet into title, HTML, page size, kind and possible kinds, then Heberger builds the matching
 * host: a bare document frame, or a dialog box around one. Title, text and page stay in the
 * hosting frame, because changing the kind destroys the host and builds another. The document
 * frame hides the browser's own scroll bars and mirrors them in two of its own. TMonsieurFiche
 * loads a sheet, runs its dialog modally and returns the result, or reads the title alone straight
 * from the text.
 */
#include "ui/kit/forms/AideFiches.h"

#include <QAbstractTextDocumentLayout>
#include <QResource>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>

#include "platform/Shell.h"
#include "ui/kit/forms/BoiteDeDialogue.h"
#include "ui/kit/skin/GestionSkin.h"

namespace orv {

namespace {

constexpr int cLargeurBarre = 18;

// A value of the sheets' text form: quoted runs ('' is a quote) and #codes joined by "+".
QString DecoderChaine(const QString& AValeur) {
    // Runs and codes are appended in the order written: 'a''b'#65'c' gives a'bAc.
    QString r;
    int i = 0;
    const int n = int(AValeur.size());
    while (i < n) {
        const QChar c = AValeur[i];
        if (c == u'\'') {
            ++i;
            while (i < n) {
                if (AValeur[i] == u'\'') {
                    // The doubled quote is tested before the run is closed; otherwise 'a''b' would
                    // end after the a and lose its quote.
                    if (i + 1 < n && AValeur[i + 1] == u'\'') {
                        r += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                r += AValeur[i++];
            }
        } else if (c == u'#') {
            int j = i + 1;
            while (j < n && AValeur[j].isDigit()) ++j;
            r += QChar(AValeur.mid(i + 1, j - i - 1).toInt());
            i = j;
        } else {
            ++i;  // blanks and "+"
        }
    }
    return r;
}

// The properties of a sheet's text form, by name, their values as written (string values
// joined across continuation lines).
QList<QPair<QString, QString>> LireProprietes(const QString& ATexte) {
    // A list rather than a map: a name written twice stays twice, in order, so a reader that
    // assigns each value in turn keeps the last.
    QList<QPair<QString, QString>> r;
    const QStringList lignes = ATexte.split(u'\n');
    for (int i = 0; i < lignes.size(); ++i) {
        const QString ligne = lignes[i].trimmed();
        const qsizetype egal = ligne.indexOf(u'=');
        // Lines without a name before "=" are structure, not properties. A line that starts with a
        // quote is string text, whose own "=" must not be taken for a name.
        if (egal <= 0 || ligne.startsWith(u'\'')) continue;
        const QString nom = ligne.left(egal).trimmed();
        QString valeur = ligne.mid(egal + 1).trimmed();
        // A string value continues on the next lines while it is empty or ends with "+".
        while ((valeur.isEmpty() || valeur.endsWith(u'+')) && i + 1 < lignes.size())
            valeur += lignes[++i].trimmed();
        r.append({nom, valeur});
    }
    return r;
}

TKXBDBoutons LireBoutons(const QString& AValeur) {
    static const QPair<const char*, TKXBDBouton> noms[] = {{"KXBYes", KXBYes},
                                                           {"KXBYesToAll", KXBYesToAll},
                                                           {"KXBNo", KXBNo},
                                                           {"KXBNoToAll", KXBNoToAll},
                                                           {"KXBCancel", KXBCancel},
                                                           {"KXBOK", KXBOK},
                                                           {"KXBRetry", KXBRetry},
                                                           {"KXBFermer", KXBFermer},
                                                           {"KXBCreer", KXBCreer},
                                                           {"KXBInterrompre", KXBInterrompre},
                                                           {"KXBExporter", KXBExporter}};
    // Each known name sets the bit whose index is its enum value, so "[KXBYes, KXBNo]" sets two
    // bits. Unknown names are ignored, and "[]" gives 0.
    TKXBDBoutons r = 0;
    QString liste = AValeur;
    liste.remove(u'[').remove(u']');
    for (const QString& mot : liste.split(u',', Qt::SkipEmptyParts))
        for (const auto& [nom, bouton] : noms)
            if (mot.trimmed() == QLatin1String(nom)) r = TKXBDBoutons(r | (1u << bouton));
    return r;
}

}  // namespace

// --- The document frame ---

TKXSkinCadreEditeur::TKXSkinCadreEditeur(QWidget* AOwner)
    : TKXFrame(AOwner),
      Editeur(new QTextBrowser(this)),
      FScrollBarHor(new QScrollBar(Qt::Horizontal, this)),
      FScrollBarVert(new QScrollBar(Qt::Vertical, this)) {
    resize(422, 288);
    // The browser's own bars are hidden but still hold the range and position; the two bars of
    // this frame copy them and drive them.
    Editeur->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editeur->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Editeur->setFrameShape(QFrame::NoFrame);
    // Without this the browser would follow a clicked link itself and replace the sheet's text.
    Editeur->setOpenLinks(false);
    // Web links open in the desktop's browser; the others do nothing.
    connect(Editeur, &QTextBrowser::anchorClicked, this, [](const QUrl& AUrl) {
        if (AUrl.toString().contains(QLatin1String("http:"))) platform::Shell::Open(AUrl.toString());
    });
    FScrollBarHor->hide();
    FScrollBarVert->hide();
    // A move by the user scrolls the text. When code moves the bar, the flag is set and nothing is
    // sent back.
    connect(FScrollBarVert, &QScrollBar::valueChanged, this, [this](int v) {
        if (!FRetourVert) Editeur->verticalScrollBar()->setValue(v);
    });
    connect(FScrollBarHor, &QScrollBar::valueChanged, this, [this](int v) {
        if (!FRetourHor) Editeur->horizontalScrollBar()->setValue(v);
    });
    // Scrolling that starts in the text, with the wheel for example, moves the visible bar. The
    // flag breaks the loop between the two bars.
    connect(Editeur->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        FRetourVert = true;
        FScrollBarVert->setValue(v);
        FRetourVert = false;
    });
    // A new text or another wrap width changes the document's height, which can make the bars
    // appear or go.
    connect(Editeur->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this] { RafraichirBarres(); });
    FPage = size();
    SetMode(KXMVisualisation);
    Disposer();
}

void TKXSkinCadreEditeur::SetMode(TKXModeEditeur AMode) {
    FMode = AMode;
    // setReadOnly replaces the interaction flags with its own defaults, so the flags must be set
    // after it. In visualisation links stay clickable, but the text can't be selected and takes no
    // focus from a dialog's buttons.
    Editeur->setReadOnly(AMode == KXMVisualisation);
    Editeur->setTextInteractionFlags(AMode == KXMVisualisation
                                         ? Qt::LinksAccessibleByMouse
                                         : Qt::TextEditorInteraction | Qt::LinksAccessibleByMouse);
    Editeur->setFocusPolicy(AMode == KXMVisualisation ? Qt::NoFocus : Qt::StrongFocus);
}

void TKXSkinCadreEditeur::SetHeader(const QSize& APage) {
    // TypeEditeur must be set before this call, since it decides whether the parent box is resized
    // too. Inside a box, each of the two setters lays the box out again, and the box then sizes
    // this frame.
    FPage = APage;
    // A frame alone takes the page's size; in a dialog box the box's content does.
    if (TypeEditeur != KXAucun)
        if (TKXCustomBoiteDeDialogue* boite = BoiteDeDialogueParente(this)) {
            boite->SetClientWidth(APage.width());
            boite->SetClientHeight(APage.height());
        }
    resize(APage);
    Disposer();
}

QString TKXSkinCadreEditeur::RTFText() const {
    // Despite the name, the text is HTML, in the form SetRTFText takes back.
    return Editeur->toHtml();
}

void TKXSkinCadreEditeur::SetRTFText(const QString& AHtml) {
    Editeur->setHtml(AHtml);
    // The layout's signal comes only when the document's size changes; a new text of the same size
    // still needs its bars brought up to date.
    RafraichirBarres();
}

void TKXSkinCadreEditeur::resizeEvent(QResizeEvent*) {
    Disposer();
}

void TKXSkinCadreEditeur::Disposer() {
    // Hiding the bars first is what makes RafraichirBarres see a change and shrink the editor
    // again. If they stayed visible, the editor, just set to the full frame, would lie under them.
    FScrollBarVert->hide();
    FScrollBarHor->hide();
    FScrollBarVert->setGeometry(width() - cLargeurBarre, 0, cLargeurBarre, height());
    FScrollBarHor->setGeometry(0, height() - cLargeurBarre, width(), cLargeurBarre);
    Editeur->setGeometry(0, 0, width(), height());
    RafraichirBarres();
}

void TKXSkinCadreEditeur::RafraichirBarres() {
    // The height depends on where lines wrap, so the wrap width is set before the height is read.
    Editeur->document()->setTextWidth(Editeur->viewport()->width());
    const int hauteurDocument = int(Editeur->document()->size().height());
    // Both bars show together, only for a document taller than the frame.
    const bool barres = height() < hauteurDocument;
    const bool change = barres != FScrollBarVert->isVisible();
    if (change) {
        // With bars, a 422 by 288 frame leaves 404 by 270 for the text; the vertical bar is then
        // 270 high and the horizontal one 404 wide, so they don't overlap in the corner.
        Editeur->resize(width() - (barres ? cLargeurBarre : 0), height() - (barres ? cLargeurBarre : 0));
        FScrollBarVert->setVisible(barres);
        FScrollBarHor->setVisible(barres);
        if (barres) {
            FScrollBarVert->resize(cLargeurBarre, height() - cLargeurBarre);
            FScrollBarHor->resize(width() - cLargeurBarre, cLargeurBarre);
        }
    }
    if (!barres) return;
    QScrollBar* interne = Editeur->verticalScrollBar();
    // A new range can clamp the bar's value and emit valueChanged. The flag keeps that passing
    // value from scrolling the text before the real position is copied.
    FRetourVert = true;
    FScrollBarVert->setRange(interne->minimum(), interne->maximum());
    FScrollBarVert->setPageStep(interne->pageStep());
    FScrollBarVert->setValue(interne->value());
    FRetourVert = false;
    QScrollBar* interneHor = Editeur->horizontalScrollBar();
    FRetourHor = true;
    FScrollBarHor->setRange(interneHor->minimum(), interneHor->maximum());
    FScrollBarHor->setPageStep(std::max(interneHor->pageStep(), 1));
    FScrollBarHor->setValue(interneHor->value());
    FRetourHor = false;
}

// --- The hosting frame ---

TKXTraductionEditeur::TKXTraductionEditeur(QWidget* AOwner, TKXbsSkinData* ASkinData, bool ASansParent)
    : TKXFrame(AOwner), FSansParent(ASansParent), FSkinData(ASkinData) {
    FPossibles[KXBoite].Boutons = Boutons({KXBFermer});
    FPossibles[KXInformation].Boutons = Boutons({KXBFermer});
    FPossibles[KXConfirmation].Boutons = Boutons({KXBCancel, KXBOK});
    FPossibles[KXAide] = {true, Boutons({KXBFermer})};
    // KXAide is possible by now and differs from the initial KXAucun, so this call builds the
    // first host. The possibilities must therefore be filled in before it.
    SetTypeCourant(KXAide);
}

TKXTraductionEditeur::~TKXTraductionEditeur() {
    // The dialog goes first: it owns the document frame, and deleting it clears FCadre, so the
    // second delete finds null. A dialog made without a parent has no other owner than this
    // object.
    delete FDialogue.data();
    delete FCadre.data();
}

void TKXTraductionEditeur::VerifierPossibilites() {
    if (FChargement) return;
    // KXAucun is accepted even when it isn't marked possible. Another kind that isn't possible
    // gives way to the first possible one in the order below, or to KXAucun when there is none.
    if (FTypeCourant == KXAucun || FPossibles[FTypeCourant].Possible) return;
    FTypeCourant = KXAucun;
    for (TKXTypeEditeur t : {KXAucun, KXBoite, KXInformation, KXConfirmation, KXAide})
        if (FPossibles[t].Possible) {
            FTypeCourant = t;
            break;
        }
}

void TKXTraductionEditeur::SetTypeCourant(TKXTypeEditeur AType) {
    const TKXTypeEditeur precedent = FTypeCourant;
    FTypeCourant = AType;
    VerifierPossibilites();
    // Nothing is rebuilt for a refused kind or for the current one once a host exists. With only
    // KXAide possible and current, asking for KXBoite falls back to KXAide and keeps the same
    // host.
    if ((!FPossibles[AType].Possible && AType != KXAucun) || (AType == precedent && !FPremier)) {
        // The check may have chosen another kind: its host is made.
        if (FTypeCourant != precedent) Heberger();
        return;
    }
    Heberger();
}

void TKXTraductionEditeur::Heberger() {
    FPremier = false;
    // The previous host's state comes back first.
    if (!FChargement && FCadre) {
        FTexte = FCadre->RTFText();
        if (FDialogue) FTitre = FDialogue->GetCaption();
    }
    // The dialog is deleted before the frame it contains. Both pointers clear themselves, so
    // neither object is deleted twice.
    delete FDialogue.data();
    delete FCadre.data();
    QWidget* hote = nullptr;
    if (FTypeCourant == KXAucun) {
        FCadre = new TKXSkinCadreEditeur(this);
        hote = FCadre;
    } else {
        // Every dialog kind is the kit's dialog box with the kind's buttons around the document.
        FDialogue = new TKXSkinBoiteDeDialogue(FSansParent ? nullptr : this, FPossibles[FTypeCourant].Boutons,
                                               FTitre, &ClasseCadre<TKXSkinCadreEditeur>(), FSkinData);
        FDialogue->setObjectName(QStringLiteral("BoiteDialogue"));
        // The cast relies on the class passed to the constructor just above: the box makes its
        // frame from it.
        FCadre = static_cast<TKXSkinCadreEditeur*>(FDialogue->Cadre());
        hote = FDialogue;
    }
    // Set before SetHeader below, which reads it to decide whether the box must be sized as well.
    FCadre->TypeEditeur = FTypeCourant;
    if (!FSansParent) {
        // A dialog is a window by default; these flags turn it into a plain child. Changing the
        // flags hides the widget, hence the explicit show.
        hote->setParent(this);
        hote->setWindowFlags(Qt::Widget);
        hote->setGeometry(rect());
        hote->show();
    }
    if (FPage.isValid()) FCadre->SetHeader(FPage);
    FCadre->SetRTFText(FTexte);
    // The host may be larger than the page, as a dialog adds its title band and buttons, so this
    // frame takes the host's size and not FPage.
    if (!FSansParent && FPage.isValid()) resize(hote->size());
}

void TKXTraductionEditeur::SetPossibilite(TKXTypeEditeur AType, const TEditeurPossible& AValeur) {
    // Compared before the new value overwrites the old one.
    const bool boutonsChanges = FPossibles[AType].Boutons != AValeur.Boutons;
    FPossibles[AType] = AValeur;
    const TKXTypeEditeur avant = FTypeCourant;
    VerifierPossibilites();
    // A change of kind builds a new host, which picks up the new buttons by itself. For the same
    // kind, KXBoite and KXConfirmation get their buttons replaced in place; for the others the
    // value waits for the next host.
    if (FTypeCourant != avant)
        Heberger();
    else if (AType == FTypeCourant && boutonsChanges && FDialogue &&
             (AType == KXBoite || AType == KXConfirmation))
        FDialogue->SetBoutons(AValeur.Boutons);
}

void TKXTraductionEditeur::SetTitre(const QString& ATitre) {
    FTitre = ATitre;
    if (FDialogue) FDialogue->SetCaption(ATitre);
}

void TKXTraductionEditeur::SetTexteRiche(const QString& AHtml) {
    FTexte = AHtml;
    if (FCadre) FCadre->SetRTFText(AHtml);
}

void TKXTraductionEditeur::SetHeader(const QSize& APage) {
    FPage = APage;
    if (FCadre) FCadre->SetHeader(APage);
    if (!FSansParent && FDialogue) resize(FDialogue->size());
    if (!FSansParent && !FDialogue && FCadre) resize(FCadre->size());
}

bool TKXTraductionEditeur::ChargerDepuisRessource(const QString& ANomRessource) {
    const QString texte = TexteFicheAide(ANomRessource);
    // A missing or empty sheet leaves before any field has changed, so the current host stays as
    // it was.
    if (texte.isEmpty()) return false;
    static const QPair<const char*, TKXTypeEditeur> genres[] = {{"Aucun", KXAucun},
                                                                {"Boite", KXBoite},
                                                                {"Information", KXInformation},
                                                                {"Confirmation", KXConfirmation},
                                                                {"Aide", KXAide}};
    // The kind is collected in a local and applied after the loop, because the sheet may list its
    // possibilities after it.
    TKXTypeEditeur type = FTypeCourant;
    QSize page;
    FChargement = true;
    for (const auto& [nom, valeur] : LireProprietes(texte)) {
        if (nom == u"Titre")
            FTitre = DecoderChaine(valeur);
        else if (nom == u"TexteRiche")
            FTexte = DecoderChaine(valeur);
        else if (nom == u"LargeurEditeur")
            page.setWidth(valeur.toInt());
        else if (nom == u"HauteurEditeur")
            page.setHeight(valeur.toInt());
        else if (nom == u"TypeCourant") {
            // The sheet writes the enum's name, so "KXAide" matches the entry "Aide".
            for (const auto& [g, t] : genres)
                if (valeur == QLatin1String("KX") + QLatin1String(g)) type = t;
        } else {
            // Possibilities are written per kind: "Aide.Possible = True" marks KXAide possible,
            // and "Aide.Boutons" gives its set of buttons.
            for (const auto& [g, t] : genres) {
                if (nom == QLatin1String(g) + QLatin1String(".Possible"))
                    FPossibles[t].Possible = valeur.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
                else if (nom == QLatin1String(g) + QLatin1String(".Boutons"))
                    FPossibles[t].Boutons = LireBoutons(valeur);
            }
        }
    }
    FChargement = false;
    // A fresh QSize is -1 by -1 and is valid only with both sides read. A sheet that gives just a
    // width keeps the former page.
    if (page.isValid()) FPage = page;
    // The field is set directly because SetTypeCourant would return without building a host when
    // the sheet has the kind already shown.
    FTypeCourant = type;
    VerifierPossibilites();
    // The sheet's own contents and title replace the previous host's.
    FChargement = true;
    Heberger();
    FChargement = false;
    if (FDialogue) FDialogue->SetCaption(FTitre);
    return true;
}

// --- The help service ---

QString TexteFicheAide(const QString& ANomRessource) {
    if (ANomRessource.isEmpty()) return {};
    // Built into the program: no file is read.
    const QResource r(QStringLiteral(":/aide/%1.dfm").arg(ANomRessource));
    // An unknown name and an empty sheet both give an empty string, which callers treat as no
    // sheet.
    return r.isValid() ? QString::fromUtf8(r.uncompressedData()) : QString();
}

QString TMonsieurFiche::DecoderTitre(const QString& ATexte) {
    // Stricter than DecoderChaine: what it can't read on one line gives an empty title, not a
    // partial one. " 'L'#39'aide'" gives L'aide, while " 'L''aide'" gives nothing.
    QString r;
    int i = 0;
    const int n = int(ATexte.size());
    if (i < n && ATexte[i] == u' ') ++i;
    if (i >= n || ATexte[i] != u'\'') return {};
    while (i < n && ATexte[i] != u'\n' && ATexte[i] != u'\r') {
        if (ATexte[i] == u'\'') {
            // A quoted run, up to its closing quote.
            ++i;
            while (i < n && ATexte[i] != u'\'') r += ATexte[i++];
            // The text ended inside a run, so the title is incomplete and is dropped.
            if (i >= n) return {};
            ++i;
            // After a closing quote: codes, a quote reopening a run, or the line's end.
            if (i < n && ATexte[i] == u'\'') return {};  // a doubled quote
            continue;
        }
        if (ATexte[i] == u'#') {
            int j = i + 1;
            while (j < n && ATexte[j].isDigit()) ++j;
            // A code needs at least one digit and must be followed by another code, a quote, the
            // line's end or the end of the text; "#65 +" is refused at the blank.
            if (j == i + 1 || (j < n && ATexte[j] != u'#' && ATexte[j] != u'\'' && ATexte[j] != u'\n' &&
                               ATexte[j] != u'\r'))
                return {};
            r += QChar(ATexte.mid(i + 1, j - i - 1).toInt());
            i = j;
            continue;
        }
        return {};  // a continuation or anything else
    }
    return r;
}

void TMonsieurFiche::TitreAide(const QString& ANomRessource, QString& ATitre) {
    ATitre.clear();
    const QString texte = TexteFicheAide(ANomRessource);
    // The line break and the exact two-space indent limit the match to that level of the form; a
    // Titre property nested deeper has more blanks and isn't found.
    const QString cle = QStringLiteral("\n  Titre =");
    const qsizetype debut = texte.indexOf(cle);
    if (debut < 0) return;
    // The rest of the sheet is passed on; decoding stops at the first line end outside a run.
    ATitre = DecoderTitre(texte.mid(debut + cle.size()));
}

int TMonsieurFiche::AfficherAide(const QString& ANomRessource) {
    if (ANomRessource.isEmpty()) return 0;
    try {
        TKXbsSkinData* skin = nullptr;
        if (Ref<IGestionSkin> gestion = GestionSkin()) skin = gestion->GetSkinDataFenetre();
        // With no owner and ASansParent true, the dialog stays a window of its own while this
        // frame is never shown. The local object owns the dialog and deletes it on return, after
        // the result has been read.
        TKXTraductionEditeur editeur(nullptr, skin, true);
        // A sheet of kind KXAucun has a bare frame and no dialog, so there is nothing to show
        // modally and the answer is 0.
        if (!editeur.ChargerDepuisRessource(ANomRessource) || !editeur.DialogueHeberge()) return 0;
        TKXCustomBoiteDeDialogue* boite = editeur.DialogueHeberge();
        boite->ShowModal();
        return ResultatModal(boite->Resultat());
    } catch (const std::bad_alloc&) {
        // Running out of memory is passed on to the caller, not treated as an unreadable sheet.
        throw;
    } catch (const std::exception&) {
        // A sheet that cannot be shown shows nothing: the help button stays without effect.
        return 0;
    }
}

}  // namespace orv
