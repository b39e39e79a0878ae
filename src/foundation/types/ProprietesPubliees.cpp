/*
 * Describes the published properties of a class and creates sets of named parameters. The list
 * walks the class's ancestry from the root down and has a factory turn each declared property into
 * a descriptor, adding empty ones where a declared index leaves a gap. Descriptors trace
 * themselves through the shared tracing helpers. Separately, TInstanciateurParametres records
 * names with a way to make each parameter, then builds a new set on each request.
 */
#include "foundation/types/ProprietesPubliees.h"

namespace orv {

// ---------------------------------------------------------------------------
// TProprietePubliee

TProprietePubliee::TProprietePubliee(const TClasse* AClasseParente, const QString& ALibelle,
                                     const QString& ANomDuType, TTypeKind AType, const TClasse* AClasse,
                                     bool AStocke)
    : TObjetInterfacable(false),
      FClasseParente(AClasseParente),
      FLibelle(ALibelle),
      FNomDuType(ANomDuType.toUpper()),
      FType(AType),
      FClasse(AClasse ? AClasse : &ClasseTObject()),
      FStocke(AStocke) {}

TProprietePubliee::~TProprietePubliee() = default;

std::unique_ptr<TProprietePubliee> TProprietePubliee::CreateDepuisPropInfo(
    const TClasse* AClasseParente, const TProprieteDeclaree& APropriete) {
    QString nomDuType;
    TTypeKind type;
    const TClasse* classe = nullptr;
    // A class property takes its type name from the class itself; any other takes name and kind
    // from its type descriptor and leaves classe null, which the constructor replaces with
    // ClasseTObject().
    if (APropriete.Classe) {
        classe = &APropriete.Classe();
        nomDuType = classe->NomClasse();
        type = TTypeKind::tkClass;
    } else {
        const TypeDesc* desc = APropriete.Type();
        nomDuType = desc->Nom;
        type = desc->Kind;
    }
    return std::make_unique<TProprietePubliee>(AClasseParente, QString::fromLatin1(APropriete.Nom), nomDuType,
                                               type, classe, APropriete.Stocke);
}

bool TProprietePubliee::GetTraceActive() {
    // Tracing counts as active until SetTraceActive is first called, so reading the state
    // allocates nothing.
    return FTrace ? FTrace->GetTraceActive() : true;
}

void TProprietePubliee::SetTraceActive(bool AValeur) {
    if (!FTrace) FTrace = std::make_unique<TCustomTracable>();
    FTrace->SetTraceActive(AValeur);
}

QString TProprietePubliee::TracerAttributs(TCustomTraceur* ATraceur) {
    QString texte = ATraceur->TracerAttribut(u"Libelle", FLibelle);
    texte += ATraceur->TracerAttribut(u"NomDuType", FNomDuType);
    texte += ATraceur->TracerAttribut(u"Type", QString::fromLatin1(NomTypeKind(FType)));
    // For other kinds FClasse may be just the constructor's fallback, so it is left out of the
    // trace.
    if (FType == TTypeKind::tkClass) texte += ATraceur->TracerAttribut(u"Classe", FClasse->NomClasse());
    return texte;
}

QString TProprietePubliee::TracerValeur(bool, TCustomTraceur*) {
    return {};
}

QString TProprietePubliee::Tracer(bool AComplet, TCustomTraceur* ATraceur) {
    return TracerObjet(*this, u"TProprietePubliee", AComplet, ATraceur);
}

QString TProprietePubliee::TracerParDefaut() {
    return GetTraceActive() ? Tracer(false, nullptr) : QString();
}

QString TProprietePubliee::EnChaine(TProprietePubliee* APropriete) {
    if (!APropriete) return QStringLiteral("NULL");
    return APropriete->TracerParDefaut();
}

// ---------------------------------------------------------------------------
// TListeProprietesPubliees

namespace {
std::unique_ptr<TProprietePubliee> ElementParDefaut(const TClasse* AClasseParente,
                                                    const TProprieteDeclaree* APropriete) {
    // A null property asks for a filler: no name, unknown kind, not stored.
    if (!APropriete)
        return std::make_unique<TProprietePubliee>(AClasseParente, QString(), QString(), TTypeKind::tkUnknown,
                                                   nullptr, false);
    return TProprietePubliee::CreateDepuisPropInfo(AClasseParente, *APropriete);
}
}  // namespace

// A factory given here must accept a null property, since AjouterProprieteVide passes one for each
// gap. A null AClasse gives an empty list.
TListeProprietesPubliees::TListeProprietesPubliees(const TClasse* AClasse, TFabriqueElement AFabrique)
    : FClasseParente(AClasse), FFabrique(AFabrique ? AFabrique : &ElementParDefaut) {
    // Ancestors first: the root's properties come before those of its descendants.
    std::vector<const TClasse*> lignee;
    for (const TClasse* c = AClasse; c; c = c->Parent()) lignee.push_back(c);
    for (auto it = lignee.rbegin(); it != lignee.rend(); ++it) {
        // An Index of 0 or more reserves a position: with 2 elements present and Index 5, three
        // empty ones fill 2 to 4 and the property lands at 5. A negative Index takes the next
        // place.
        for (const TProprieteDeclaree& p : (*it)->ProprietesPropres()) {
            while (p.Index >= 0 && Count() < p.Index) AjouterProprieteVide();
            // The factory receives the class being listed, even for a property declared by one of
            // its ancestors.
            FElements.push_back(FFabrique(FClasseParente, &p));
        }
    }
}

void TListeProprietesPubliees::AjouterProprieteVide() {
    FElements.push_back(FFabrique(FClasseParente, nullptr));
}

// ---------------------------------------------------------------------------
// TInstanciateurParametres

void TInstanciateurParametres::AjouterParametre(const QString& ANom,
                                                const Ref<IInstanciateurParametre>& AInstanciateur) {
    TEntree entree;
    entree.Nom = ANom;
    // For the standard instantiator only the class reference is kept, and CreerParametres calls it
    // directly; any other implementation is kept by reference and asked through Instancier.
    if (auto* i = dynamic_cast<TInstanciateurParametre*>(AInstanciateur.get()))
        entree.Classe = static_cast<const TClasseParametre*>(i->Classe());
    else
        entree.Instanciateur = AInstanciateur;
    FEntrees.push_back(std::move(entree));
}

// Parameters come out in the order they were added, newly made at each call and self-freeing, so
// two calls share no parameter made from a class reference.
ICustomParametres TInstanciateurParametres::CreerParametres() {
    ICustomParametres parametres;
    parametres.reserve(qsizetype(FEntrees.size()));
    for (const TEntree& e : FEntrees)
        parametres.append(e.Classe ? Ref<ICustomParametre>(e.Classe->CreerParametre(e.Nom, true))
                                   : e.Instanciateur->Instancier(e.Nom));
    return parametres;
}

}  // namespace orv
