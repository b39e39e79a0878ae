/*
 * Loads and saves the parameter blocks of a base, one class per block, each tied by its
 * constructor to a block name such as CFG or LIBH and to a parameter object. Fields are found by
 * position, so a Lire must take them in the order in which Ecrire puts them. Ecrire gives the
 * current layout, while Lire asks LuDepuis which fields the version being read has, and leaves
 * parameters it has no field for alone or gives them a default. Scalars come in through
 * TLecteurParametresOV, which turns a failed read into an error. LIBH stores no count and takes it
 * from the time parameters, so these must hold their values before the labels are read.
 */
#include "netforms/NetParametresOV.h"

#include <algorithm>

#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/Exception.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/AppelLocal.h"
#include "model/interfaces/services/ServicesTables.h"
#include "model/parameters/ParametresConfiguration.h"
#include "model/parameters/ParametresDemiPension.h"
#include "model/parameters/ParametresIndispoParDefaut.h"
#include "model/parameters/ParametresLibelleHeure.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresProprietes.h"
#include "model/parameters/ParametresSite.h"
#include "model/parameters/ParametresStatutProfesseur.h"
#include "model/parameters/ParametresTaches.h"
#include "model/parameters/ParametresTemps.h"
#include "model/planning/Etablissement.h"
#include "model/planning/Ressource.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/CarteIdentite.h"
#include "netforms/ConversionGrilleHoraire.h"
#include "netforms/DispositionsAnciennes.h"
#include "persistance/NetBase.h"
#include "persistance/NetXi.h"

namespace orv {

TNetDonneeParametresBaseOV::TNetDonneeParametresBaseOV(TObjetInterfacable* ANetBase)
    : TNetDonneeParametresBase(ANetBase) {
    SetVersion({7, 0, 0, 0});
}

// ---------------------------------------------------------------------------

TNetParametresBaseOV::TNetParametresBaseOV(TNetBase* ANetBase, const QString& ANom,
                                           TParametresBase* AParametres)
    : TNetParametresBase(ANetBase, ANom, AParametres) {
    // Building without a net base, or with one that has no BaseXi, is accepted and skips the cast.
    // A BaseXi of another class throws here, so a null from the cast cannot be mistaken later for
    // a block without a base.
    if (ANetBase && ANetBase->BaseXi()) {
        FBaseOV = dynamic_cast<TBaseXiOV*>(ANetBase->BaseXi());
        if (!FBaseOV) throw EInvalidCast(SysConst_SInvalidCast);
    }
}

// Takes the block name off the stream and checks it, ignoring case. A derived Lire calls it before
// reading its own fields, because the name sits in front of them; a different name means the
// stream is not at the expected block, and reading stops with an exception.
void TNetParametresBaseOV::Lire(IFormatter* AFormatter) {
    const QString nom = TLecteurParametresOV(AFormatter).Chaine();
    if (nom.compare(Nom(), Qt::CaseInsensitive) != 0)
        throw EExceptionLectureFichier(
            NouveauResultat<TErreur>(LoadResString(NetParametresBase_RS_NomIncorrect)));
}

bool TNetParametresBaseOV::LuDepuis(std::initializer_list<uint8_t> AVersion) const {
    if (!NetBase()) return true;
    const TypeVersion version = NetBase()->GetVersionBase();
    return version.Numeros.isEmpty() || !(TypeVersion(version, 3) < TypeVersion(AVersion));
}

// One bit shared with AOption is enough for true, so a mask of several options asks whether at
// least one is set. Without a net base the answer is false.
bool TNetParametresBaseOV::OptionBase(TypeOptionsNetBase AOption) const {
    return NetBase() && (NetBase()->GetOptions() & AOption) != 0;
}

// ---------------------------------------------------------------------------

void TLecteurParametresOV::Verifier(int32_t AResultat) {
    // The formatter reports failure by a negative result; zero and positive results pass.
    if (AResultat < 0) ErreurLecture();
}

// The scalar readers share one pattern: a zeroed local, the formatter call, the check of its
// result, then the value. The check comes before the return, so a caller never sees the zero of a
// failed read as data.
bool TLecteurParametresOV::Booleen() {
    bool v = false;
    Verifier(F->ReadBoolean(v));
    return v;
}
uint8_t TLecteurParametresOV::Octet() {
    uint8_t v = 0;
    Verifier(F->ReadByte(v));
    return v;
}
int8_t TLecteurParametresOV::OctetSigne() {
    int8_t v = 0;
    Verifier(F->ReadShortInt(v));
    return v;
}
uint16_t TLecteurParametresOV::Mot() {
    uint16_t v = 0;
    Verifier(F->ReadWord(v));
    return v;
}
int32_t TLecteurParametresOV::Entier() {
    int32_t v = 0;
    Verifier(F->ReadLongInt(v));
    return v;
}
uint32_t TLecteurParametresOV::Cardinal() {
    uint32_t v = 0;
    Verifier(F->ReadLongWord(v));
    return v;
}
int64_t TLecteurParametresOV::Int64() {
    int64_t v = 0;
    Verifier(F->ReadInt64(v));
    return v;
}
double TLecteurParametresOV::Double() {
    double v = 0;
    Verifier(F->ReadDouble(v));
    return v;
}
QString TLecteurParametresOV::Chaine() {
    QString v;
    Verifier(F->ReadString(v));
    return v;
}
// Reads ATaille raw bytes. A size of zero gives an empty array without touching the stream.
QByteArray TLecteurParametresOV::Tampon(uint32_t ATaille) {
    TStream* flux = F->GetStream();
    // The size usually comes from the file itself, so it is compared with the bytes left before
    // memory is reserved; a damaged size near 4 GB then fails at once instead of asking for that
    // much. The comparison is in 64 bits so that a large unsigned size does not turn negative.
    if (flux && int64_t(ATaille) > flux->Reste()) ErreurLecture();
    QByteArray r(qsizetype(ATaille), '\0');
    if (ATaille > 0 && F->ReadBuffer(r.data(), int32_t(ATaille)) != int32_t(ATaille)) ErreurLecture();
    return r;
}
// Reads an element count and refuses one that the rest of the stream could not hold.
// ATailleElement is the least number of bytes an element takes: with 10 bytes left and a size of
// 4, a count of 2 passes (8 bytes) and 3 fails (12 bytes). The product is in 64 bits, so a huge
// count cannot wrap round to a small one.
int32_t TLecteurParametresOV::Nombre(int32_t ATailleElement) {
    const int32_t n = Entier();
    TStream* flux = F->GetStream();
    if (n < 0 || (flux && int64_t(n) * ATailleElement > flux->Reste())) ErreurLecture();
    return n;
}

namespace {

// Trims characters with a code below 33 at both ends, that is the space and the control
// characters. QString::trimmed differs: it also removes Unicode spaces such as U+00A0, which stay
// here. A text made of blanks gives an empty string, since the first loop runs up to the end.
QString SansBlancsParametresOV(const QString& ATexte) {
    qsizetype debut = 0, fin = ATexte.size();
    while (debut < fin && ATexte[debut].unicode() < 33) ++debut;
    while (fin > debut && ATexte[fin - 1].unicode() < 33) --fin;
    return ATexte.mid(debut, fin - debut);
}

}  // namespace

// ---------------------------------------------------------------------------
// "CFG"

TNetParametresConfiguration::TNetParametresConfiguration(TNetBase* ANetBase,
                                                         TParametresConfiguration* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("CFG"), AParametres), P(AParametres) {}

// This order is the file format. A new field goes at the end, with a matching version test in
// Lire, otherwise older bases would be read out of step.
void TNetParametresConfiguration::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    f->WriteBoolean(P->LienSelonAutresClasses());
    f->WriteBoolean(P->ModulesEtCursusActives());
    f->WriteBoolean(P->SuiviModificationPageHTML());
    f->WriteBoolean(P->ActivationCFA());
    f->WriteString(P->NomFichierCompletHTML());
    f->WriteBoolean(P->GestionParEleves());
    f->WriteBoolean(P->GestionEffectifSaisi());
    f->WriteBoolean(P->ConserverTrace());
    f->WriteLongWord(P->JoursConservationJournaux());
    f->WriteLongWord(P->DatesFormateursDebut());
    f->WriteLongWord(P->DatesFormateursDernierEnr());
    f->WriteString(P->IndicatifSMSDefaut());
    // Older readers take a base written now as one they may consult.
    f->WriteBoolean(true);
    f->WriteBoolean(P->GestionDesStages());
    f->WriteLongWord(P->DeviseCoutHoraire());
}

void TNetParametresConfiguration::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    P->SetLienSelonAutresClasses(l.Booleen());
    P->SetModulesEtCursusActives(l.Booleen());
    P->SetSuiviModificationPageHTML(l.Booleen());
    P->SetActivationCFA(l.Booleen());
    P->SetNomFichierCompletHTML(l.Chaine());
    P->SetGestionParEleves(l.Booleen());
    P->SetGestionEffectifSaisi(l.Booleen());
    P->SetConserverTrace(l.Booleen());
    P->SetJoursConservationJournaux(l.Cardinal());
    // The first date is read into a local because C++ does not fix the order in which arguments
    // are evaluated. Two reads inside the one call could swap the start and the last date.
    const uint32_t debut = l.Cardinal();
    P->SetDatesFormateurs(debut, l.Cardinal());
    // From here on the fields were added by later versions. When a test fails nothing is consumed
    // and the parameter keeps the value it had.
    if (LuDepuis({7, 0, 2})) P->SetIndicatifSMSDefaut(l.Chaine());
    // Ecrire puts a constant true in this place, so the value read here does not mirror a setting
    // of the base that was saved.
    if (LuDepuis({7, 0, 7})) P->SetBaseConsultable(l.Booleen());
    if (LuDepuis({10, 0, 0})) {
        P->SetGestionDesStages(l.Booleen());
        // The field takes four bytes but just the low one is kept for the enumeration: 0x00000102
        // would give 2.
        P->SetDeviseCoutHoraire(TypeDeviseCoutHoraire(l.Cardinal() & 0xFF));
    }
}

// ---------------------------------------------------------------------------
// "ETAB"

void AppliquerEnteteAvant10(TBaseXiOV* ABase, const TypeNetEnteteCP& ALue) {
    // Carries a header read from an ETAB block over to the principal header of the base. It
    // returns quietly when there is no base, no header table, no principal header, no record under
    // its number or no service, so a caller need not test for these.
    auto* entetes = ABase ? ABase->Objet<TXiEntete>() : nullptr;
    if (!entetes) return;
    const uint32_t principal = entetes->NumeroEntetePrincipale();
    if (principal == 0 || !entetes->ArticleExiste(principal)) return;
    const Ref<IServiceEntete> service = ServiceDeLaBase<IServiceEntete>(ABase->ProxiesServices());
    if (!service) return;
    // Works on a copy of the stored record. Members that the old block does not carry keep their
    // present values, and the model changes only through the service call at the end.
    TypeEnteteCP e = *entetes->GetPointeurArticleExistant(principal);
    e.Logo = ALue.Logo;
    e.AfficherLeLogo = ALue.AfficherLogo;
    e.TailleR = ALue.LargeurLogo;
    e.TailleB = ALue.HauteurLogo;
    e.AfficherLeTexte = ALue.AfficherTexte;
    e.Proportions = ALue.ConserverProportions;
    e.AffichageADroite = ALue.AfficherADroite;
    e.AffichageCadre = ALue.Cadre;
    // An alignment outside the three known ones reads as the left one.
    e.AlignementTexte = ALue.AlignementTexte <= uint32_t(TypeAlignementTexte::at_Droit)
                            ? TypeAlignementTexte(ALue.AlignementTexte)
                            : TypeAlignementTexte::at_Gauche;
    for (size_t i = 0; i < ALue.Lignes.size(); ++i) {
        const TypeNetEnteteCP::TLigne& ligne = ALue.Lignes[i];
        e.Texte[i] = ligne.Texte;
        e.AutorisationTexte[i] = ligne.Visible;
        // The font array of the header can be shorter than its list of lines, hence the extra
        // bound for this member alone.
        if (i < e.Police.size()) e.Police[i] = ligne.Police;
        e.Height[i] = ligne.Taille;
        e.Style[i] = ligne.Style;
        e.Couleur[i] = ligne.Couleur;
    }
    try {
        service->ModifierSurModele(principal, e);
    } catch (const Exception&) {
        // Refused: the principal header keeps what it had, the base reads on.
    }
}

TNetParametresEtablissementEntete::TNetParametresEtablissementEntete(
    TNetBase* ANetBase, TParametresEtablissementEntete* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("ETAB"), AParametres) {
    // For a base older than 10.0.0, registers the converter that will receive the header, unless
    // one is already registered under that name. The callback keeps the pointer given by BaseOV(),
    // which the parent constructor has set by now; the base must therefore outlive the converter.
    // A null pointer is accepted, since AppliquerEnteteAvant10 tests it.
    if (!LuDepuis({10, 0, 0}) && ANetBase && ANetBase->Convertisseurs() &&
        !ANetBase->Convertisseurs()->Get(cNomConvertionParametreEnteteAvant10))
        ANetBase->Convertisseurs()->AjouterTranslateur(
            cNomConvertionParametreEnteteAvant10,
            Possede<TObjetInterfacable>(Creer<TConvertionParametreEnteteAvant10>(
                [base = BaseOV()](const TypeNetEnteteCP& e) { AppliquerEnteteAvant10(base, e); })));
}

// Reads the header into a local structure and does not change the base itself. The result is kept
// in FEntete and handed to the converter, whose callback leads to AppliquerEnteteAvant10.
void TNetParametresEtablissementEntete::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    TypeNetEnteteCP e;
    // The logo is a 32-bit length followed by that many bytes; Tampon checks the length against
    // the stream.
    e.Logo = l.Tampon(l.Cardinal());
    e.AfficherLogo = l.Booleen();
    e.LargeurLogo = l.Cardinal();
    e.HauteurLogo = l.Cardinal();
    e.AfficherTexte = l.Booleen();
    e.ConserverProportions = l.Booleen();
    e.AfficherADroite = l.Booleen();
    e.Cadre = l.Booleen();
    e.AlignementTexte = l.Cardinal();
    for (size_t i = 0; i < e.Lignes.size(); ++i) {
        TypeNetEnteteCP::TLigne& ligne = e.Lignes[i];
        ligne.Texte = l.Chaine();
        ligne.Visible = l.Booleen();
        // The file has a font name for each line, so it must be read even when it is dropped;
        // skipping it would shift the size, style and colour that follow. The first two lines keep
        // theirs.
        const QString police = l.Chaine();
        if (i < 2) ligne.Police = police;
        ligne.Taille = l.Mot();
        ligne.Style = l.Mot();
        ligne.Couleur = l.Entier();
    }
    FEntete = e;
    // From version 10 the constructor registers no converter. If none is found under the name,
    // FEntete alone holds what was read.
    if (NetBase() && NetBase()->Convertisseurs())
        if (auto* c = dynamic_cast<TConvertionParametreEnteteAvant10*>(
                NetBase()->Convertisseurs()->Get(cNomConvertionParametreEnteteAvant10)))
            c->SetEntete(e);
}

// ---------------------------------------------------------------------------
// "INDISPO"

TNetParametresIndispoParDefaut::TNetParametresIndispoParDefaut(TNetBase* ANetBase,
                                                               TParametresIndispoParDefaut* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("INDISPO"), AParametres), P(AParametres) {}

// Writes four sets one after the other, each as its count and then its values: a set of 3 and 5
// becomes 2, 3, 5.
void TNetParametresIndispoParDefaut::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    for (const TypeEnsembleInteger* e :
         {&P->EnseignantIndispo(), &P->EnseignantVoeu(), &P->PromotionIndispo(), &P->PromotionVoeu()}) {
        const auto elements = e->GetItems();
        f->WriteLongInt(int32_t(elements.size()));
        for (int32_t v : elements) f->WriteLongInt(v);
    }
}

void TNetParametresIndispoParDefaut::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    // Each call consumes one set from the stream, so the four calls below have to stay separate
    // statements in the order used by Ecrire.
    const auto lire = [&l] {
        TypeEnsembleInteger e;
        // Nombre runs once, when the loop starts. It refuses a count that would need more than the
        // bytes left, at 4 bytes a value.
        for (int32_t n = l.Nombre(4); n > 0; --n) e.Add(l.Entier());
        return e;
    };
    P->SetEnseignantIndispo(lire());
    P->SetEnseignantVoeu(lire());
    P->SetPromotionIndispo(lire());
    P->SetPromotionVoeu(lire());
}

// ---------------------------------------------------------------------------
// "ModifTraduction"

TNetParametresModificationTraduction::TNetParametresModificationTraduction(
    TNetBase* ANetBase, TParametresModificationTraduction* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("ModifTraduction"), AParametres), P(AParametres) {}

// Writes the flag, the number of pairs, then each source text followed by its translation.
void TNetParametresModificationTraduction::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    f->WriteBoolean(P->AvecRemplacement());
    const TypeTraductions& t = P->Traductions();
    f->WriteLongInt(int32_t(t.size()));
    for (auto it = t.cbegin(); it != t.cend(); ++it) {
        f->WriteString(it.key());
        f->WriteString(it.value());
    }
}

void TNetParametresModificationTraduction::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    P->SetAvecRemplacement(l.Booleen());
    // A pair is reckoned at 8 bytes at least, which lets Nombre reject an impossible count before
    // the loop starts.
    for (int32_t n = l.Nombre(8); n > 0; --n) {
        // The source is read in a statement of its own so that it surely comes before its
        // translation; as two arguments of one call they could be read in either order.
        const QString source = l.Chaine();
        P->SetTraductions(source, l.Chaine());
    }
}

// ---------------------------------------------------------------------------
// "PROPRIETES"

TNetParametresProprietes::TNetParametresProprietes(TNetBase* ANetBase, TParametresProprietes* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("PROPRIETES"), AParametres), P(AParametres) {}

// Gives the name shown in the identity card. While a copy is being written the path of the source
// is used, so the card names the base that was copied and not the copy. A copy with no source
// falls back on its own path, and no net base gives an empty name.
QString TNetParametresProprietes::NomBaseOriginale() const {
    if (!NetBase()) return {};
    const QString chemin = OptionBase(cOptionNetBaseCopie) && NetBase()->Source()
                               ? NetBase()->Source()->GetChemin()
                               : NetBase()->GetChemin();
    return TPath::NomSansDerniereExtension(chemin);
}

void TNetParametresProprietes::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    // With the option for no writing date, 0.0 takes the place of the current time. The field
    // stays in the block, so the layout is the same, and the bytes do not depend on when the base
    // is written.
    f->WriteDateTime(OptionBase(cOptionNetBaseSansDateEcriture) ? 0.0 : Now());
    // The marker stands between the date and the card. Lire checks it at the same point, so a read
    // that is out of step stops before the text.
    EcrireCanary(f);
    // Without a base an empty text is still written, because Lire expects a string here in any
    // case.
    f->WriteString(BaseOV() ? TexteCarteIdentiteBase(*BaseOV(), NomBaseOriginale()) : QString());
}

void TNetParametresProprietes::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    // The date written by WriteDateTime is read back as a plain double.
    P->SetDateEnregistrement(l.Double());
    VerifierCanary(f);
    P->SetCarteIdentite(l.Chaine());
}

// ---------------------------------------------------------------------------
// "STPR"

TNetParametresStatutProfesseur::TNetParametresStatutProfesseur(TNetBase* ANetBase,
                                                               TParametresStatutProfesseur* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("STPR"), AParametres), P(AParametres) {}

// The order of this list is the file order and has to match the list of names in Lire, which pairs
// values with names by position.
void TNetParametresStatutProfesseur::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    for (int32_t v : {P->EnteteFichier(), P->NbMoisParDefaut(), P->T3Min(), P->CycleT1(), P->SeuilHSS(),
                      P->MaxHSS(), P->SeuilHSA(), P->MaxHSA()})
        f->WriteLongInt(v);
}

void TNetParametresStatutProfesseur::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    // Both layouts fill the same map, keyed by name, so that one series of setters serves old and
    // new bases.
    QVariantMap v;
    // Before 8.0.0 the fields are decoded from a described layout. That one alone provides
    // MONTANTSANNUELS; for later bases the parameter is left as it is.
    if (!LuDepuis({8, 0, 0})) {
        v = LireDisposition(DispositionStatutProfesseurAvant8(), f);
        P->SetMontantsAnnuels(v.value(QStringLiteral("MONTANTSANNUELS")).toBool());
    } else {
        TLecteurParametresOV l(f);
        for (const char16_t* nom : {u"ENTETEFICHIER", u"NBMOISPARDEFAUT", u"T3MIN", u"CYCLET1", u"SEUILHSS",
                                    u"MAXHSS", u"SEUILHSA", u"MAXHSA"})
            v.insert(QString::fromUtf16(nom), qint64(l.Entier()));
    }
    // A name that is absent from the map gives 0, since an invalid QVariant converts to 0.
    const auto entier = [&v](const char16_t* ANom) {
        return int32_t(v.value(QString::fromUtf16(ANom)).toLongLong());
    };
    P->SetEnteteFichier(entier(u"ENTETEFICHIER"));
    P->SetNbMoisParDefaut(entier(u"NBMOISPARDEFAUT"));
    P->SetT3Min(entier(u"T3MIN"));
    P->SetCycleT1(entier(u"CYCLET1"));
    P->SetSeuilHSS(entier(u"SEUILHSS"));
    P->SetMaxHSS(entier(u"MAXHSS"));
    P->SetSeuilHSA(entier(u"SEUILHSA"));
    P->SetMaxHSA(entier(u"MAXHSA"));
}

// ---------------------------------------------------------------------------
// "PT"

namespace {

// The three values every scheduled task shares, after its flag.
template <class T>
void EcrireFrequenceParametresOV(IFormatter* f, const T& t) {
    // The frequency goes out as a signed byte, so its enumeration value has to fit in eight bits.
    f->WriteBoolean(t.Actif);
    f->WriteShortInt(int8_t(t.Frequence));
    f->WriteDouble(t.Heure);
    f->WriteLongInt(t.Intervalle);
}

// Counterpart of the writer above, with the same four fields in the same order. The frequency
// passes through uint8_t to undo the signed byte: 200 is stored as -56 and comes back as 200,
// where a direct conversion would give a negative enumerator.
template <class T>
void LireFrequenceParametresOV(TLecteurParametresOV& l, T& t) {
    t.Actif = l.Booleen();
    t.Frequence = TypeFrequenceImportExport(uint8_t(l.OctetSigne()));
    t.Heure = l.Double();
    t.Intervalle = l.Entier();
}

}  // namespace

TNetParametresTaches::TNetParametresTaches(TNetBase* ANetBase, TParametresTaches* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("PT"), AParametres), P(AParametres) {}

// Writes the scheduled tasks section by section. A marker closes each of the first three sections,
// and Lire verifies it there, so a shift in the fields is caught near its cause and not several
// sections later.
void TNetParametresTaches::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    const TParametresExportAutoSemravel& s = P->ExportAutoSemravel();
    f->WriteString(s.Repertoire);
    EcrireFrequenceParametresOV(f, s);
    f->WriteShortInt(int8_t(s.GestionGroupe));
    EcrireCanary(f);

    const TypeParametresSauvegarde& sv = P->SauvegardeServeur();
    f->WriteBoolean(sv.SauvegardeActive);
    f->WriteLongWord(sv.FrequenceSauvegarde);
    f->WriteString(sv.RepertoireSauvegarde);
    f->WriteDouble(sv.DateProchaineSauvegarde);
    EcrireCanary(f);

    const TypeParametresArchivage& a = P->ArchivageServeur();
    f->WriteBoolean(a.ArchivageActif);
    f->WriteDouble(a.HeureArchivage);
    f->WriteLongWord(a.NombreArchives);
    f->WriteString(a.RepertoireArchivage);
    f->WriteDouble(a.DateProchainArchivage);
    f->WriteBoolean(a.AvecFichierExterne);
    EcrireCanary(f);

    // Neither the number of records nor their type is written: the index is the enumeration value.
    // Reordering the enumeration or changing the count alters the format, and Lire then needs a
    // new version case. The same goes for the two loops that follow.
    for (int32_t i = 0; i < cNombreExportsAscii; ++i) {
        const TParametresExportAutoASCII e = P->GetExportAutoASCII(TypeExportAsciiAutomatique(i));
        f->WriteString(e.NomFormat);
        f->WriteString(e.Repertoire);
        f->WriteString(e.NomFichier);
        f->WriteString(e.Extension);
        EcrireFrequenceParametresOV(f, e);
    }
    for (int32_t i = 0; i < cNombreImportsAscii; ++i) {
        const TParametresImportAutoASCII e = P->GetImportAutoASCII(TypeImportAsciiAutomatique(i));
        f->WriteString(e.NomFormat);
        f->WriteString(e.Repertoire);
        EcrireFrequenceParametresOV(f, e);
    }
    for (int32_t i = 0; i < cNombreExportsICAL; ++i) {
        const TParametresExportAutoICAL e = P->GetExportAutoICAL(TypeGenreRessourceGrilleImp(i));
        f->WriteString(e.Repertoire);
        f->WriteString(e.NomFichier);
        f->WriteString(e.Extension);
        EcrireFrequenceParametresOV(f, e);
        // These two flags come after the shared schedule fields, unlike the names, which come
        // before them.
        f->WriteBoolean(e.NomFichierAvecUID);
        f->WriteBoolean(e.NomFichierAvecCleUnique);
    }

    const TypeSauvegardeAutomatique& sa = P->SauvegardeAutomatique();
    f->WriteBoolean(sa.Active);
    f->WriteString(sa.Repertoire);
    f->WriteLongWord(sa.Frequence);
    f->WriteDouble(sa.DateProchaine);

    const TParametresExportAutoSQL& q = P->ExportAutoSQL();
    f->WriteString(q.Repertoire);
    EcrireFrequenceParametresOV(f, q);
    f->WriteShortInt(int8_t(q.Format));
    f->WriteString(q.NomFichier);
    f->WriteShortInt(int8_t(q.Encodage));
}

// Follows the sections of Ecrire, with version tests for those that came later. The tests stand in
// file order, not in version order: the calendar exports of 8.0.4 come before the automatic backup
// of 7.0.7, and a 7.0.7 base passes from its single import record straight to the backup.
void TNetParametresTaches::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    // The version test covers the export fields but not the marker after them, which is checked
    // whatever the version.
    if (LuDepuis({5, 0, 4})) {
        TParametresExportAutoSemravel s;
        s.Repertoire = l.Chaine();
        LireFrequenceParametresOV(l, s);
        // Before 6.0.5 the group mode is not in the file. Reading a byte for it would eat into the
        // marker, so the default is set instead.
        s.GestionGroupe = LuDepuis({6, 0, 5})
                              ? TypeGestionGroupeExportVersSemravel(uint8_t(l.OctetSigne()))
                              : TypeGestionGroupeExportVersSemravel::GGEP_ConservationDansListeGroupe;
        P->SetExportAutoSemravel(s);
    }
    VerifierCanary(f);

    TypeParametresSauvegarde sv;
    sv.SauvegardeActive = l.Booleen();
    // A stored period of 0 becomes 1, so a base read here does not set a zero period.
    sv.FrequenceSauvegarde = std::max<uint32_t>(l.Cardinal(), 1);
    sv.RepertoireSauvegarde = l.Chaine().trimmed();
    sv.DateProchaineSauvegarde = l.Double();
    P->SetSauvegardeServeur(sv);
    VerifierCanary(f);

    TypeParametresArchivage a;
    a.ArchivageActif = l.Booleen();
    a.HeureArchivage = l.Double();
    a.NombreArchives = l.Cardinal();
    a.RepertoireArchivage = l.Chaine().trimmed();
    a.DateProchainArchivage = l.Double();
    // The flag was added just before the marker. An older base has the marker directly after the
    // date, so the flag must not be read there and is set to false.
    a.AvecFichierExterne = LuDepuis({7, 0, 0}) ? l.Booleen() : false;
    P->SetArchivageServeur(a);
    VerifierCanary(f);

    if (LuDepuis({7, 0, 0})) {
        // Before 8.0.4 a single record without format name, for the courses export.
        const bool unSeul = !LuDepuis({8, 0, 4});
        // Gives the number of export records by version: 1 from 7.0.0, 11 from 8.0.4, 12 from
        // 9.0.0, and the full count from 10.0.0. A base at 8.0.3 takes the first case and one at
        // 8.1.0 the second. The single-record case has to be tested first, because such a base is
        // also older than 9.0.0 and would otherwise be read as having 11.
        const int32_t exports = unSeul                  ? 1
                                : !LuDepuis({9, 0, 0})  ? 11
                                : !LuDepuis({10, 0, 0}) ? 12
                                                        : cNombreExportsAscii;
        for (int32_t i = 0; i < exports; ++i) {
            // The single old record goes to a named type, whereas later records take their type
            // from their rank. Types beyond the number of records read are not touched.
            const auto type = unSeul ? TypeExportAsciiAutomatique::teaCours : TypeExportAsciiAutomatique(i);
            TParametresExportAutoASCII e;
            if (!unSeul) e.NomFormat = l.Chaine();
            e.Repertoire = l.Chaine();
            e.NomFichier = l.Chaine();
            e.Extension = l.Chaine();
            LireFrequenceParametresOV(l, e);
            P->SetExportAutoASCII(type, e);
        }
        // Same steps as for the exports but with one import more in the middle versions: 12 and
        // 13. Too small a count here would leave records in the stream, which the next section
        // would take for its own.
        const int32_t imports = unSeul                  ? 1
                                : !LuDepuis({9, 0, 0})  ? 12
                                : !LuDepuis({10, 0, 0}) ? 13
                                                        : cNombreImportsAscii;
        for (int32_t i = 0; i < imports; ++i) {
            // As with the exports, a lone record has a fixed type and carries no format name.
            const auto type =
                unSeul ? TypeImportAsciiAutomatique::tiaEnseignant : TypeImportAsciiAutomatique(i);
            TParametresImportAutoASCII e;
            if (!unSeul) e.NomFormat = l.Chaine();
            e.Repertoire = l.Chaine();
            LireFrequenceParametresOV(l, e);
            P->SetImportAutoASCII(type, e);
        }
    }
    if (LuDepuis({8, 0, 4})) {
        // Bases from 8.0.4 up to version 10 hold 8 records here; the remaining types keep their
        // settings.
        const int32_t icals = LuDepuis({10, 0, 0}) ? cNombreExportsICAL : 8;
        for (int32_t i = 0; i < icals; ++i) {
            TParametresExportAutoICAL e;
            e.Repertoire = l.Chaine();
            e.NomFichier = l.Chaine();
            e.Extension = l.Chaine();
            LireFrequenceParametresOV(l, e);
            e.NomFichierAvecUID = l.Booleen();
            e.NomFichierAvecCleUnique = l.Booleen();
            P->SetExportAutoICAL(TypeGenreRessourceGrilleImp(i), e);
        }
    }
    // Automatic backup and SQL export arrived together and share one test. The backup values go
    // through four setters, in the order in which Ecrire writes the structure.
    if (LuDepuis({7, 0, 7})) {
        P->SetSauvegardeAutoActive(l.Booleen());
        P->SetSauvegardeAutoRepertoire(l.Chaine());
        P->SetSauvegardeAutoFrequence(l.Cardinal());
        P->SetSauvegardeAutoDateProchaine(l.Double());

        TParametresExportAutoSQL q;
        q.Repertoire = l.Chaine();
        LireFrequenceParametresOV(l, q);
        q.Format = TypeFormatSpecifiqueSQL(uint8_t(l.OctetSigne()));
        q.NomFichier = l.Chaine();
        // The encoding byte exists from 10.0.0 on. Earlier bases are taken as UTF-8, and nothing
        // is read for them.
        q.Encodage = LuDepuis({10, 0, 0}) ? TypeEncodageFichier(uint8_t(l.OctetSigne()))
                                          : TypeEncodageFichier::TEF_Utf8;
        P->SetExportAutoSQL(q);
    }
}

// ---------------------------------------------------------------------------
// "TPS"

TNetParametresTemps::TNetParametresTemps(TNetBase* ANetBase, TParametresTemps* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("TPS"), AParametres), P(AParametres) {}

void TNetParametresTemps::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    f->WriteDouble(P->PremiereDate());
    // The domain travels as a 64-bit image, from which DepuisImage rebuilds it in Lire.
    f->WriteInt64(P->DomaineVerrouillage().Image());
    f->WriteBoolean(P->ClotureAutomatique());
    // The set of working days is turned into one 32-bit number; Lire applies the reverse function
    // before giving it to the parameter.
    f->WriteLongWord(TJourOV::EnsembleJoursOVEnCardinal(P->JoursOuvres()->Valeur()));
    f->WriteDouble(P->DateMajSMS());
    f->WriteLongWord(uint32_t(P->PlacesParJour()));
    f->WriteLongWord(uint32_t(P->HeuresParJour()));
}

void TNetParametresTemps::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    P->SetPremiereDate(l.Double());
    P->SetDomaineVerrouillage(TypeDomaine::DepuisImage(l.Int64()));
    P->SetClotureAutomatique(l.Booleen());
    P->JoursOuvres()->SetValeur(TJourOV::CardinalEnEnsembleJoursOV(l.Cardinal()));
    P->SetDateMajSMS(l.Double());
    // A base older than 8.0.0 has no grid size in this block, so the values already in the
    // parameters stand. They matter beyond this class: the number of places per day decides how
    // many labels the LIBH block reads.
    if (LuDepuis({8, 0, 0})) {
        P->SetPlacesParJour(int32_t(l.Cardinal()));
        P->SetHeuresParJour(int32_t(l.Cardinal()));
    }
}

// ---------------------------------------------------------------------------
// "LIBH"

namespace {

// A label as the rest of the code sees it, whatever layout it came from, so that the grid
// conversion does not depend on the version.
struct TLibelleLuParametresOV {
    QString Texte;
    bool EcranTarquo = false, ImpressionTarquo = false, EcranPlanning = false, ImpressionPlanning = false;
};

// Trims the label and replaces an empty one with 00h00: both arguments are 0, padded to two
// digits. Thus " 8h00 " gives 8h00 and a blank text gives 00h00, and a label read from a file is
// never empty.
QString LibelleNormaliseParametresOV(const QString& ATexte) {
    const QString t = SansBlancsParametresOV(ATexte);
    return t.isEmpty()
               ? QStringLiteral("%1h%2").arg(0, 2, 10, QLatin1Char('0')).arg(0, 2, 10, QLatin1Char('0'))
               : t;
}

// The current form: the wide text (2-byte length, 6 UTF-16 units), then four flags.
constexpr int32_t cTailleLibelleParametresOV = 18;

TLibelleLuParametresOV LireLibelleParametresOV(IFormatter* f, const TDispositionForme& AForme) {
    TLibelleLuParametresOV r;
    // The layout is recognised by its address, not its content, so this works as long as
    // DispositionLibelleHeure() returns the same object at each call.
    if (&AForme == &DispositionLibelleHeure()) {
        // Read without the generic decoder: a transaction's rollback reads every label.
        uint8_t o[cTailleLibelleParametresOV];
        // A label takes 18 bytes even when its text is short: bytes 0 and 1 for the length, 2 to
        // 13 for the text, 14 to 17 for the flags. A partial read is an error.
        if (f->ReadBuffer(o, sizeof o) != int32_t(sizeof o)) ErreurLecture();
        // The length is stored low byte first and capped at 6, the room in the local array. Bytes
        // 05 00 give 5, while FF FF would give 65535 and is brought down to 6; without the cap the
        // loop would run past both arrays.
        const int n = std::min(o[0] | o[1] << 8, 6);
        char16_t texte[6];
        for (int i = 0; i < n; ++i) texte[i] = char16_t(o[2 + 2 * i] | o[3 + 2 * i] << 8);
        // QString copies the characters, so the label does not depend on the local array once this
        // returns.
        r.Texte = LibelleNormaliseParametresOV(QString(reinterpret_cast<const QChar*>(texte), n));
        r.EcranTarquo = o[14] != 0;
        r.ImpressionTarquo = o[15] != 0;
        r.EcranPlanning = o[16] != 0;
        r.ImpressionPlanning = o[17] != 0;
        return r;
    }
    // Older layouts go through the generic decoder, which gives the fields by name.
    const QVariantMap v = LireDisposition(AForme, f);
    r.Texte = LibelleNormaliseParametresOV(v.value(QStringLiteral("LIBELLE")).toString());
    r.EcranTarquo = v.value(QStringLiteral("ECRAN")).toBool();
    r.ImpressionTarquo = v.value(QStringLiteral("IMPRESSION")).toBool();
    // The older forms have one pair of flags, which the planning took too.
    r.EcranPlanning = r.EcranTarquo;
    r.ImpressionPlanning = r.ImpressionTarquo;
    return r;
}

void AppliquerTexteParametresOV(TParametresLibelleHeure* P, TypePositionPlage APosition, int32_t APlace,
                                const QString& ATexte) {
    // Text and flags have separate helpers because the grid conversion in Lire does not always
    // send them to the same place.
    P->SetHoraire(APosition, APlace, ATexte);
}

void AppliquerDrapeauxParametresOV(TParametresLibelleHeure* P, TypePositionPlage APosition, int32_t APlace,
                                   const TLibelleLuParametresOV& ALibelle) {
    P->SetVisibleEcranTarquo(APosition, APlace, ALibelle.EcranTarquo);
    P->SetVisibleImpressionTarquo(APosition, APlace, ALibelle.ImpressionTarquo);
    P->SetVisibleEcranPlanning(APosition, APlace, ALibelle.EcranPlanning);
    P->SetVisibleImpressionPlanning(APosition, APlace, ALibelle.ImpressionPlanning);
}

}  // namespace

TNetParametresLibelleHeure::TNetParametresLibelleHeure(TNetBase* ANetBase,
                                                       TParametresLibelleHeure* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("LIBH"), AParametres), P(AParametres) {}

// No count is written: the reader has to find the same number from the places per day. Without
// time parameters there are no labels at all. For each place the start label comes first, then the
// end label.
void TNetParametresLibelleHeure::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    const int32_t places = P->ParametresTemps() ? P->ParametresTemps()->PlacesParJour() : 0;
    uint8_t tampon[cTailleLibelleParametresOV];
    for (int32_t p = 0; p < std::min(places, TParametresLibelleHeure::cNombreEntrees); ++p)
        for (TypePositionPlage position : {H_Debut, H_Fin}) {
            const QString texte = P->GetHoraire(position, p);
            // The text is cut to the six characters the layout has room for.
            const qsizetype n = std::min<qsizetype>(texte.size(), 6);
            // The buffer serves for all the labels, so it is cleared each time; otherwise a short
            // text would carry the tail of a longer one before it. Clearing also gives the high
            // byte of the length, which stays 0 because the length is at most 6.
            std::fill(std::begin(tampon), std::end(tampon), uint8_t(0));
            tampon[0] = uint8_t(n);
            // Each character goes low byte first, whatever the machine. For 08h30 the buffer
            // starts with 05 00, then 30 00 38 00 68 00 33 00 30 00, and the unused sixth
            // character stays 00 00.
            for (qsizetype i = 0; i < n; ++i) {
                tampon[2 + 2 * i] = uint8_t(texte[i].unicode());
                tampon[3 + 2 * i] = uint8_t(texte[i].unicode() >> 8);
            }
            tampon[14] = P->GetVisibleEcranTarquo(position, p);
            tampon[15] = P->GetVisibleImpressionTarquo(position, p);
            tampon[16] = P->GetVisibleEcranPlanning(position, p);
            tampon[17] = P->GetVisibleImpressionPlanning(position, p);
            f->WriteBuffer(tampon, sizeof tampon);
        }
}

// Reads the labels directly when the grid is unchanged. When the base is being converted to
// another grid, it loads the old labels first and then spreads them over the new places.
void TNetParametresLibelleHeure::Lire(IFormatter* f) {
    // The name is there from 7.0.0.0 on, compared with the whole version.
    const TypeVersion version = NetBase() ? NetBase()->GetVersionBase() : TypeVersion();
    if (version.Numeros.isEmpty() || !(version < TypeVersion({7, 0, 0, 0}))) TNetParametresBaseOV::Lire(f);
    // Selects one of three layouts, tested from the oldest up: before 8.0.0, before 10.0.0, then
    // the current one.
    const TDispositionForme& forme = !LuDepuis({8, 0, 0})    ? DispositionLibelleHeureAvant8()
                                     : !LuDepuis({10, 0, 0}) ? DispositionLibelleHeureAvant10()
                                                             : DispositionLibelleHeure();
    const TParametresTemps* temps = P->ParametresTemps();
    const int32_t placesNouvelles = temps ? temps->PlacesParJour() : 0;

    // Without a conversion the parameters already describe the grid of the file, so its labels are
    // read and applied one by one. The loop bound is the one used by Ecrire, which keeps the
    // stream in step for the block that follows.
    if (!OptionBase(cOptionNetBaseConversionGrille) || !temps) {
        for (int32_t p = 0; p < std::min(placesNouvelles, TParametresLibelleHeure::cNombreEntrees); ++p)
            for (TypePositionPlage position : {H_Debut, H_Fin}) {
                const TLibelleLuParametresOV libelle = LireLibelleParametresOV(f, forme);
                AppliquerTexteParametresOV(P, position, p, libelle.Texte);
                AppliquerDrapeauxParametresOV(P, position, p, libelle);
            }
        return;
    }

    // Read in the old grid, then placed in the new one.
    const TGrilleHoraire& ancienne = AncienneGrilleHoraire();
    const TGrilleHoraire nouvelle = TGrilleHoraire::DepuisParametres(*temps);
    // The number of labels in the file depends on the old grid, clamped to the size of the table;
    // the new grid has no say in it.
    const int32_t lues = std::clamp(ancienne.PlacesParJour, 0, TParametresLibelleHeure::cNombreEntrees);
    // The inner array is indexed by the position itself, so H_Debut and H_Fin must be worth 0 and
    // 1. The extra entry keeps the vector from being empty when the old grid has no places.
    std::vector<std::array<TLibelleLuParametresOV, 2>> anciens(size_t(lues) + 1);
    // Every old label is read, even those the new grid will have no room for, because the stream
    // must end up after the block.
    for (int32_t p = 0; p < lues; ++p)
        for (TypePositionPlage position : {H_Debut, H_Fin})
            anciens[size_t(p)][position] = LireLibelleParametresOV(f, forme);
    // Highest index that may be written. It can equal placesNouvelles, one beyond the last place
    // of the day, but stays inside the table.
    const int32_t derniere = std::min(placesNouvelles, TParametresLibelleHeure::cNombreEntrees - 1);
    // At least one place per hour is assumed on both sides, since these values serve as divisors
    // below.
    const int32_t pphA = std::max(ancienne.PlacesParHeure, 1), pphN = std::max(nouvelle.PlacesParHeure, 1);
    // With the same number of places per hour an old place and a new one cover the same time, so
    // labels keep their index. Those beyond the new grid are dropped.
    if (pphA == pphN) {
        for (int32_t p = 0; p <= derniere && p < lues; ++p)
            for (TypePositionPlage position : {H_Debut, H_Fin}) {
                AppliquerTexteParametresOV(P, position, p, anciens[size_t(p)][position].Texte);
                AppliquerDrapeauxParametresOV(P, position, p, anciens[size_t(p)][position]);
            }
    } else {
        // Here i is a boundary between old places, not a place: it ends place i - 1 and starts
        // place i. It runs up to lues inclusive so that the end of the last old place is handled
        // too.
        for (int32_t i = 0; i <= lues; ++i) {
            // Keeps the boundaries that fall on the hour, and on the half hour when the new grid
            // divides the hour. Going from 4 places an hour to 2, boundaries 0, 2, 4 and 6 are
            // kept, while 1 and 3 are skipped as quarter hours.
            if (!(i % pphA == 0 || (pphN > 1 && 2 * (i % pphA) == pphA))) continue;
            // Converts the boundary to the new grid, rounding down. From 4 places an hour to 2,
            // boundary 4 becomes 2: the end text of old place 3 goes to new place 1, and the start
            // text of old place 4 goes to new place 2.
            const int32_t nf = i * pphN / pphA;
            if (nf > placesNouvelles + 1) break;
            if (nf > 0 && i > 0 && nf - 1 <= derniere)
                AppliquerTexteParametresOV(P, H_Fin, nf - 1, anciens[size_t(i - 1)][H_Fin].Texte);
            // Tested after the end text, because a boundary just past the last usable place still
            // closes that place although it can start none.
            if (nf > placesNouvelles || nf > derniere) break;
            // The last boundary has no old place after it, so there is no start label to copy.
            if (i < lues) {
                AppliquerTexteParametresOV(P, H_Debut, nf, anciens[size_t(i)][H_Debut].Texte);
                AppliquerDrapeauxParametresOV(P, H_Debut, nf, anciens[size_t(i)][H_Debut]);
                // The end flags go to place nf, whose end text is set when a later boundary is
                // reached.
                AppliquerDrapeauxParametresOV(P, H_Fin, nf, anciens[size_t(i)][H_Fin]);
            }
        }
    }
    // Hours the old grid did not have are generated from the last label it gave.
    const int32_t heuresAnciennes = ancienne.PlacesParJour / pphA;
    if (heuresAnciennes < temps->HeuresParJour()) {
        // First new place after the hours covered by the old grid. With 16 old places at 2 an hour
        // and 4 an hour now, there are 8 old hours and nf is 32, so the end label of place 31 is
        // the starting point. If nf lies outside the table nothing is generated.
        const int32_t nf = pphN * heuresAnciennes;
        if (nf > 0 && nf <= derniere) {
            const QString fin = P->GetHoraire(H_Fin, nf - 1);
            if (!fin.isEmpty()) P->DefinirHoraires(nf, H_Debut, fin, false, false);
        }
    }
}

// ---------------------------------------------------------------------------
// "DP"

TNetParametresDemiPension::TNetParametresDemiPension(TNetBase* ANetBase, TParametresDemiPension* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("DP"), AParametres), P(AParametres) {}

void TNetParametresDemiPension::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    f->WriteBoolean(P->Activation());
    f->WriteLongWord(uint32_t(P->Debut()));
    f->WriteLongWord(uint32_t(P->Fin()));
    f->WriteLongWord(uint32_t(P->Duree()));
    // The set is kept in a named local because octets refers into it and is used in the next
    // statements.
    const TypeGenresRessourcesEx genres = P->GenresRessources();
    const auto& octets = genres.Octets();
    // Packs the first two bytes of the set into one number, low byte first: 05 and 01 give 0x0105.
    // Lire separates them again.
    f->WriteLongWord(uint32_t(octets[0]) | uint32_t(octets[1]) << 8);
    f->WriteBoolean(P->RegroupementAutourDP());
    f->WriteLongWord(uint32_t(P->EspacementMinimumProfesseur()));
    f->WriteLongWord(uint32_t(P->EspacementMinimumClasse()));
    f->WriteLongWord(uint32_t(P->PlaceDemiJournee()));
    // Pauses are numbered from 1, and the last number is included. The place is stored in one
    // byte, so it has to lie between 0 and 255.
    for (TypePause pause = 1; pause <= TParametresDemiPension::cNombrePauses; ++pause) {
        f->WriteBoolean(P->GetPauseActive(pause));
        f->WriteByte(uint8_t(P->GetPausePlace(pause)));
    }
}

void TNetParametresDemiPension::Lire(IFormatter* f) {
    TNetParametresBaseOV::Lire(f);
    TLecteurParametresOV l(f);
    P->SetActivation(l.Booleen());
    P->SetDebut(int32_t(l.Cardinal()));
    P->SetFin(int32_t(l.Cardinal()));
    P->SetDuree(int32_t(l.Cardinal()));
    const uint32_t genres = l.Cardinal();
    TypeGenresRessourcesEx ex;
    // The same four bytes have two meanings. From 8.0.2 the two low ones are the bytes of the
    // extended set; before that, bit g stands for enumerator g of TypeGenreRessource, so 5 means
    // genres 0 and 2 and has to be translated one by one.
    if (LuDepuis({8, 0, 2})) {
        ex.Octets()[0] = uint8_t(genres);
        ex.Octets()[1] = uint8_t(genres >> 8);
    } else {
        // The older set of resource genres, genre by genre; the class brings its groups
        // and students along.
        for (int g = 0; g <= int(TypeGenreRessource::Salle); ++g)
            if (genres >> g & 1) ex.Inclure(GenreRessourceEnGenreRessourceEx(TypeGenreRessource(g)));
        if (genres >> int(TypeGenreRessource::Classe) & 1) {
            ex.Inclure(TypeGenreRessourceEx::GroupeEx);
            ex.Inclure(TypeGenreRessourceEx::EleveEx);
        }
    }
    P->SetGenresRessources(ex);
    P->SetRegroupementAutourDP(l.Booleen());
    P->SetEspacementMinimumProfesseur(int32_t(l.Cardinal()));
    P->SetEspacementMinimumClasse(int32_t(l.Cardinal()));
    P->SetPlaceDemiJournee(int32_t(l.Cardinal()));
    // Bases before 7.0.0 end their block at the previous field. The pauses are then not read and
    // keep their settings.
    if (LuDepuis({7, 0, 0}))
        for (TypePause pause = 1; pause <= TParametresDemiPension::cNombrePauses; ++pause) {
            P->SetPauseActive(pause, l.Booleen());
            P->SetPausePlace(pause, l.Octet());
        }
}

// ---------------------------------------------------------------------------
// "SIT"

TNetParametresSite::TNetParametresSite(TNetBase* ANetBase, TParametresSite* AParametres)
    : TNetParametresBaseOV(ANetBase, QStringLiteral("SIT"), AParametres), P(AParametres) {}

// Writes the mode, then a flag and a position for each of the three pauses, then the two limits.
void TNetParametresSite::Ecrire(IFormatter* f) {
    TNetParametresBaseOV::Ecrire(f);
    f->WriteLongWord(uint32_t(P->Activation()));
    for (int32_t pause = 1; pause <= 3; ++pause) {
        f->WriteBoolean(P->PauseActive(pause));
        f->WriteLongInt(P->PositionPause(pause));
    }
    f->WriteLongInt(P->MaxChangementProf());
    f->WriteLongInt(P->MaxChangementEleves());
}

void TNetParametresSite::Lire(IFormatter* f) {
    QVariantMap v;
    // The old layout is decoded from the very start of the block, so the parent Lire, which would
    // first take a name off the stream, is called in the other branch alone.
    if (!LuDepuis({7, 0, 0})) {
        v = LireDisposition(DispositionSiteAvant7(), f);
    } else {
        TNetParametresBaseOV::Lire(f);
        TLecteurParametresOV l(f);
        v.insert(QStringLiteral("ACTIVATION"), qint64(l.Cardinal()));
        // The keys are built from the pause number, such as PAUSE1POSITION, and must be spelt like
        // those looked up below, because a key that is not found silently gives false or 0.
        for (int32_t pause = 1; pause <= 3; ++pause) {
            v.insert(QStringLiteral("PAUSE%1ACTIVATION").arg(pause), l.Booleen());
            v.insert(QStringLiteral("PAUSE%1POSITION").arg(pause), qint64(l.Entier()));
        }
        v.insert(QStringLiteral("MAXCHANGEMENTPROF"), qint64(l.Entier()));
        v.insert(QStringLiteral("MAXCHANGEMENTELEVES"), qint64(l.Entier()));
    }
    // The mode is checked as a 64-bit number before it becomes an enumerator. A stored 0xFFFFFFFF
    // arrives as 4294967295, fails the upper bound and gives Aucune, as does a negative value.
    const qint64 activation = v.value(QStringLiteral("ACTIVATION")).toLongLong();
    P->SetActivation(activation >= 0 && activation <= int(TypeGenreActivation::SurPauses)
                         ? TypeGenreActivation(activation)
                         : TypeGenreActivation::Aucune);
    P->SetPause1Active(v.value(QStringLiteral("PAUSE1ACTIVATION")).toBool());
    P->SetPause1Position(int32_t(v.value(QStringLiteral("PAUSE1POSITION")).toLongLong()));
    P->SetPause2Active(v.value(QStringLiteral("PAUSE2ACTIVATION")).toBool());
    P->SetPause2Position(int32_t(v.value(QStringLiteral("PAUSE2POSITION")).toLongLong()));
    P->SetPause3Active(v.value(QStringLiteral("PAUSE3ACTIVATION")).toBool());
    P->SetPause3Position(int32_t(v.value(QStringLiteral("PAUSE3POSITION")).toLongLong()));
    P->SetMaxChangementProf(int32_t(v.value(QStringLiteral("MAXCHANGEMENTPROF")).toLongLong()));
    P->SetMaxChangementEleves(int32_t(v.value(QStringLiteral("MAXCHANGEMENTELEVES")).toLongLong()));
}

}  // namespace orv
