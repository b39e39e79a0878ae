/*
 * Serves three client requests about the served base: a piece of an attachment, an image of the
 * whole base, and the text of its verification. LireRequete fills an order from the stream,
 * Traiter runs it, and EcrireReponse sends the result, which LireReponse takes back in; each
 * writing and reading pair must keep the same fields in the same order and width. The three
 * Traiter methods get their base through NetBaseAccessibleClient. Attachment pieces come from the
 * provider, which loads a file at the first piece asked, shares it in FFlux between the
 * connections downloading it, and drops it when none is left or when its row changes.
 */
#include "basefiles/OrdresNetBase.h"

#include <algorithm>

#include "foundation/application/ApplicationCommune.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/types/BinaryFormatter.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/NetTablesDocuments.h"
#include "network/ends/KxExtremites.h"
#include "network/ends/Serveur.h"
#include "persistance/ListeBases.h"
#include "persistance/Verification.h"

namespace orv {

// ---------------------------------------------------------------------------
// Provider of external files

struct TFournisseurFichiersExternes::TInfosStream {
    // Content as loaded for the first piece; later pieces are cut from this copy without going
    // back to the table.
    Possede<TFluxSerialisable> Flux;
    // A set, so a connection asking for many pieces counts once.
    std::set<int32_t> Connexions;  // downloading it
};

// FTable stays null for a base that is not a TBaseXiOV; a piece then answers CTFE_IdentInconnu.
// The base and the server must outlive this object, since the destructor unsubscribes from both.
TFournisseurFichiersExternes::TFournisseurFichiersExternes(TBaseXi* ABaseXi, IServeur* AServeur)
    : TObjetInterfacable(true), FBaseXi(ABaseXi), FTable(nullptr), FServeur(AServeur) {
    if (auto* ov = dynamic_cast<TBaseXiOV*>(ABaseXi)) FTable = ov->Objet<TXiFichierExterne>();
    if (FServeur) {
        // The event is built from a pointer into this list, so the list is kept in a named local
        // for the length of the call.
        const QStringList sujet =
            TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
        FServeur->Publisher().Abonner(
            TypeEvenement(sujet.constData(), size_t(sujet.size())),
            TypeCallbackNotification(this, &TFournisseurFichiersExternes::ClientsConnectesChanges));
    }
    AbonnerTable(true);
}

// The callbacks hold a plain pointer to this object, so both subscriptions are undone here; one
// left behind would call into a destroyed provider.
TFournisseurFichiersExternes::~TFournisseurFichiersExternes() {
    AbonnerTable(false);
    if (FServeur) {
        const QStringList sujet =
            TPublisherClientServeur::EvenementClientServeur(ECS_OnChangementClientsConnectes);
        FServeur->Publisher().AbonnerOuDesabonner(
            false, TypeEvenement(sujet.constData(), size_t(sujet.size())),
            TypeCallbackNotification(this, &TFournisseurFichiersExternes::ClientsConnectesChanges));
    }
}

// One method for both directions, so that the operations and the callback removed are exactly
// those added.
void TFournisseurFichiersExternes::AbonnerTable(bool AAbonner) {
    if (!FTable || !FBaseXi) return;
    TPublisherBaseXi& p = FBaseXi->Publisher();
    const TypeCallbackNotification rappel(this, &TFournisseurFichiersExternes::ArticleChange);
    // Deletion is heard before it happens because ArticleChange still needs the row to get from
    // its number to the ident.
    for (TypeOperation operation : {cNotifApresModification, cNotifAvantSuppression}) {
        if (AAbonner)
            p.AbonnerTable(FTable, operation, 0, rappel);
        else
            p.DesabonnerTable(FTable, operation, 0, rappel);
    }
}

// Only a departure matters: it releases the files the client was still downloading, which would
// otherwise stay in memory.
void TFournisseurFichiersExternes::ClientsConnectesChanges(TPublisher*, TypeEvenement, void* AArgument) {
    const auto* c = static_cast<const TypeChangementClientsConnectes*>(AArgument);
    if (c && c->Genre == GCCC_Suppression) SupprimerConnexion(c->IdentConnexion);
}

void TFournisseurFichiersExternes::ArticleChange(TPublisher*, TypeEvenement AEvenement, void*) {
    // The file's content may no longer be the one held: the next piece reads it again.
    bool ok = false;
    // The first part of the event is read as the row number. An empty event, or a text that is not
    // a number, leaves ok false and nothing is closed.
    const uint32_t n = AEvenement.empty() ? 0 : AEvenement[0].toUInt(&ok);
    const TypeFichierExterne* f =
        ok && FTable ? FTable->GetPointeurArticle(n, TModeArticleAbsent::Nul) : nullptr;
    // FFlux is keyed by ident, not by row number, hence the detour through the row. Erasing an
    // ident that is not held does nothing.
    if (f) FFlux.erase(f->Ident);
}

// Finds or loads the file, registers the connection, then copies the piece. With a file of 250
// bytes asked in pieces of 100, positions 0 and 100 give 100 bytes each, and position 200 gives
// the last 50 and releases the connection.
void TFournisseurFichiersExternes::FournirMorceau(int32_t AConnexion, uint32_t AIdent, uint32_t& ACode,
                                                  TStream* ACible, int64_t ATaille, int64_t APosition) {
    // Set before anything else, so that a path that leaves without a more precise code reports a
    // failure.
    ACode = CTFE_Echec;
    auto it = FFlux.find(AIdent);
    if (it == FFlux.end()) {
        // Ident 0 is not looked up; it ends like an unknown ident or a base without a table, with
        // number 0.
        const uint32_t n = FTable && AIdent ? FTable->NumeroParIdent(AIdent) : 0;
        if (n == 0) {
            ACode = CTFE_IdentInconnu;
            return;
        }
        auto infos = std::make_unique<TInfosStream>();
        try {
            const QString chemin = FTable->CheminComplet(n);
            // An empty path is not reported as absent here; it goes on to ChargerContenu, which
            // decides.
            if (!chemin.isEmpty() && !TFile::Exists(chemin)) {
                ACode = CTFE_FichierAbsent;
                SignalerFichierExterneAbsent(FBaseXi, n);
                return;
            }
            infos->Flux = FTable->ChargerContenu(n);
        } catch (const EResultat& e) {
            // The refusal's code is the answer the client gets.
            const auto code = CompteRenduDe(e);
            // A refusal carrying the OK code would not tell the client that the load failed, so it
            // becomes the general failure.
            ACode = code == TypeCompteRenduActionFichierExterne::CRFEX_OK ? CTFE_Echec : uint32_t(code);
            return;
        } catch (const std::bad_alloc&) {
            // Lack of memory is not turned into a code: it passes through here and through the
            // handler in Traiter.
            throw;
        } catch (const std::exception&) {
            // The client gets the failure code set above.
            return;
        }
        // The entry is added only after a successful load, so a failed one leaves nothing behind
        // and the next request tries again.
        it = FFlux.emplace(AIdent, std::move(infos)).first;
    }
    it->second->Connexions.insert(AConnexion);
    try {
        TMemoryStream& contenu = it->second->Flux->Flux();
        const int64_t total = contenu.Size();
        // A piece outside the file is refused rather than read past its end.
        if (APosition < 0 || ATaille < 0 || APosition > total) throw ERangeError(QStringLiteral("morceau"));
        // Shortens the last piece: total 250, position 200 and size 100 give min(100, 50) = 50. A
        // position equal to the total gives 0 bytes and still succeeds, which is how an empty file
        // is answered.
        const int64_t nombre = std::min(ATaille, total - APosition);
        if (nombre > 0) ACible->WriteBuffer(contenu.Memory() + APosition, nombre);
        ACode = CTFE_Succes;
        // Only a piece that reaches the end releases the connection. A client that stops earlier
        // stays registered until SupprimerConnexion is called for it.
        if (APosition + nombre == total) {
            it->second->Connexions.erase(AConnexion);
            if (it->second->Connexions.empty()) FFlux.erase(it);
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The client gets the copy error code; nothing is kept for it.
        ACode = CTFE_ErreurCopie;
        // The entry goes for the other connections sharing it too; their next piece loads the file
        // again.
        FFlux.erase(it);
    }
}

bool TFournisseurFichiersExternes::SupprimerConnexion(int32_t AConnexion) {
    for (auto it = FFlux.begin(); it != FFlux.end();) {
        it->second->Connexions.erase(AConnexion);
        // erase returns the following entry; advancing an iterator to an erased one would be
        // invalid.
        it = it->second->Connexions.empty() ? FFlux.erase(it) : std::next(it);
    }
    return FFlux.empty();
}

// ---------------------------------------------------------------------------
// Orders

TNetBase* NetBaseAccessibleClient(int64_t ANumero) {
    // Other numbers hold the server's own temporary copies.
    auto* base = ANumero == 0 ? dynamic_cast<TNetBase*>(NetBaseDeNumero(0)) : nullptr;
    // A wrong number, a base of another class and a base not yet loaded all end in the same
    // refusal.
    if (!base || !base->EstChargee()) throw Exception(OrdresNetBase_RS_BaseRefusee, {ANumero});
    return base;
}

namespace {

// The value starts at 0, so a read that stores nothing yields 0 instead of an undefined value.
uint32_t LireCardinalOrdreNetBase(IFormatter* AFormatter) {
    uint32_t v = 0;
    AFormatter->ReadCardinal(v);
    return v;
}

}  // namespace

// Piece and code are reset first, so each early way out answers an empty piece with CTFE_Echec.
Ref<IResultat> TOrdreTelechargementFichierExterne::Traiter() {
    SetResultatTraiter({});
    Morceau.clear();
    Code = CTFE_Echec;
    try {
        // Called inside the try, so a refused base becomes a code here, whereas the two other
        // orders let the refusal out.
        TNetBase* base = NetBaseAccessibleClient(NumeroBase);
        auto* avecFichiers = dynamic_cast<INetBaseFichiersExternes*>(base);
        IFournisseurFichiersExternes* fournisseur =
            avecFichiers ? avecFichiers->FournisseurFichiersExternes() : nullptr;
        if (!fournisseur) return {};
        TMemoryStream morceau;
        // Code is passed by reference, so what the provider sets there survives even if a later
        // step raises.
        fournisseur->FournirMorceau(int32_t(IdentConnexion), IdentFichier, Code, &morceau, Taille, Position);
        Morceau = QByteArray(morceau.Memory(), qsizetype(morceau.Size()));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Failures travel as the code.
    }
    return {};
}

void TOrdreTelechargementFichierExterne::EcrireRequete(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteCardinal(NumeroBase);
    AFormatter->WriteCardinal(IdentFichier);
    AFormatter->WriteString(NomFichier);
    AFormatter->WriteInt64(Position);
    AFormatter->WriteInt64(Taille);
}

void TOrdreTelechargementFichierExterne::LireRequete(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    NumeroBase = LireCardinalOrdreNetBase(AFormatter);
    IdentFichier = LireCardinalOrdreNetBase(AFormatter);
    AFormatter->ReadString(NomFichier);
    AFormatter->ReadInt64(Position);
    AFormatter->ReadInt64(Taille);
}

void TOrdreTelechargementFichierExterne::EcrireReponse(IFormatter* AFormatter,
                                                       TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteCardinal(NumeroBase);
    AFormatter->WriteCardinal(IdentFichier);
    AFormatter->WriteString(NomFichier);
    EcrireBloc(AFormatter, Morceau);
    AFormatter->WriteCardinal(Code);
}

// The number, ident and name that come back replace the client's own values.
void TOrdreTelechargementFichierExterne::LireReponse(IFormatter* AFormatter,
                                                     TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireReponse(AFormatter, AFormat);
    NumeroBase = LireCardinalOrdreNetBase(AFormatter);
    IdentFichier = LireCardinalOrdreNetBase(AFormatter);
    AFormatter->ReadString(NomFichier);
    Morceau = LireBloc(AFormatter);
    Code = LireCardinalOrdreNetBase(AFormatter);
}

Ref<IResultat> TOrdreGetStreamBase::Traiter() {
    SetResultatTraiter({});
    // Stands before the try, so that a refused base leaves as an error and is not swallowed below.
    TNetBase* base = NetBaseAccessibleClient(NumeroBase);
    TMemoryStream flux;
    try {
        TBinaryFormatterWithSize f(TEncoding::UTF8(), true, &flux, false);
        f.WriteString(base->GetCheminFichier());
        // With a mode other than 0 or 1 the answer holds the path alone.
        if (Mode == 0 || Mode == 1) {
            TMemoryStream image;
            // The state found is noted so that an option already on stays on afterwards; it is
            // switched off only if this order switched it on.
            const bool sansIdentifiant = base->Option(onb_SansIdentifiant);
            if (Mode == 1) base->ActiverOption(onb_SansIdentifiant);
            try {
                // The image is built in a stream of its own, so a failure leaves the answer with
                // the path and no half-written image.
                base->EcrireDansFlux(&image, false);
            } catch (...) {
                // The base is the live one, so the option must be put back on failure too;
                // otherwise later writes would also leave out the identifier.
                if (Mode == 1 && !sansIdentifiant) base->DesactiverOption(onb_SansIdentifiant);
                throw;
            }
            if (Mode == 1 && !sansIdentifiant) base->DesactiverOption(onb_SansIdentifiant);
            f.WriteStream(image);
        }
        // Reached only when the image, if one was asked, has been written; a failure here
        // therefore does not shorten the answer.
        if (const Ref<IServeur> serveur = ExtensionEnregistree<IServeur>())
            serveur->DefinirBaseDemandee(int32_t(IdentConnexion), GBD_BasePubliee, base->GetCheminFichier());
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The answer carries what was written.
    }
    Flux = QByteArray(flux.Memory(), qsizetype(flux.Size()));
    return {};
}

void TOrdreGetStreamBase::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    // Signed here, while the download order sends its base number unsigned; LireRequete must
    // match.
    AFormatter->WriteLongInt(NumeroBase);
    AFormatter->WriteCardinal(Mode);
}

void TOrdreGetStreamBase::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(NumeroBase);
    Mode = LireCardinalOrdreNetBase(AFormatter);
}

void TOrdreGetStreamBase::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireReponse(AFormatter, AFormat);
    EcrireBloc(AFormatter, Flux);
}

void TOrdreGetStreamBase::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireReponse(AFormatter, AFormat);
    Flux = LireBloc(AFormatter);
}

Ref<IResultat> TOrdreVerifierBase::Traiter() {
    SetResultatTraiter({});
    Texte.clear();
    TNetBase* base = NetBaseAccessibleClient(NumeroBase);
    try {
        // A base that offers no verification gives an empty text, just like one whose verification
        // returns no error.
        if (IVerifiable* verifiable = base->GetVerifiable()) {
            Ref<IErreur> erreur;
            // The options object is a temporary that lives until the call returns, so the raw
            // pointer is valid only during Verifier.
            verifiable->Verifier(
                Ref<IOptionsVerification>(Creer<TImplOptionsVerification>(
                                              TypeOptionsVerification{OV_AvecMessage, OV_InvocationManuelle}))
                    .get(),
                erreur);
            // The whole report: its headers and every table's lines.
            if (erreur) Texte = MessageResultatComplet(erreur.get(), QStringLiteral("\r\n"));
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // Swallowed: the answer says what is known.
    }
    return {};
}

void TOrdreVerifierBase::EcrireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireRequete(AFormatter, AFormat);
    AFormatter->WriteLongInt(NumeroBase);
}

void TOrdreVerifierBase::LireRequete(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireRequete(AFormatter, AFormat);
    AFormatter->ReadLongInt(NumeroBase);
}

void TOrdreVerifierBase::EcrireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::EcrireReponse(AFormatter, AFormat);
    AFormatter->WriteString(Texte);
}

void TOrdreVerifierBase::LireReponse(IFormatter* AFormatter, TypeClasseFormatSerialisation AFormat) {
    TRequeteReseau::LireReponse(AFormatter, AFormat);
    AFormatter->ReadString(Texte);
}

// A new order must be added to this list. The cast is unchecked, so only serialisable classes may
// stand in it.
void DeclarerOrdresNetBase() {
    for (const TClasse* c : {&TOrdreTelechargementFichierExterne::ClassType(),
                             &TOrdreGetStreamBase::ClassType(), &TOrdreVerifierBase::ClassType()})
        TSerializable::DeclarerMetaInfoClasse(static_cast<const TClasseSerialisable&>(*c));
}

}  // namespace orv
