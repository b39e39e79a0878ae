/*
 * Keeps print formats as pairs of a format row and an external-file row, and changes both
 * together. A typed name is first made fit for a file name, then confined to the folder of its
 * kind; the file work and the row work then run in one DansTransactionFichiers block, so a failure
 * in either undoes both. The format row holds the number of its file row, and that number is the
 * way from a format to its content in the reading, replacing and deleting methods.
 */
#include "services/documents/ServiceFormatImpression.h"

#include "model/interfaces/services/ServicesDocuments.h"
#include "model/planning/ConfigurationFichierExterneOV.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/schema/BaseXiOV.h"
#include "services/documents/FichiersDocuments.h"
#include "services/frame/DroitsRessource.h"
#include "services/frame/ResultatBase.h"
#include "services/frame/ResultatBaseOV.h"
#include "services/frame/SerialisateursArticle.h"

namespace orv {

namespace {
// The kind chosen here goes both to the confinement of the name and to the creation of the file,
// so the two agree on the folder. A genre other than GFI_Modele gives GFEX_FormatImpression.
uint32_t GenreFichier(TypeGenreFormatImpression AGenre) {
    return AGenre == TypeGenreFormatImpression::GFI_Modele ? GFEX_ModeleFormatImpression
                                                           : GFEX_FormatImpression;
}
}  // namespace

QString NomFichierFormatSur(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat) {
    // Safe form: the name users type becomes a file name beside the base; nothing in it
    // may name another folder or hide the file.
    QString nom = ANomDuFormat;
    // The loop rewrites the local copy one character for one: "a/b:c" becomes "a_b_c". The length
    // does not change, and ANomDuFormat stays as typed for the row.
    for (QChar& c : nom)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'_';
    // Only the first character is looked at: "..plan" becomes "_.plan". An empty name does not
    // start with a dot, so nom[0] is not reached on it.
    if (nom.startsWith(u'.')) nom[0] = u'_';
    return NomFichierFormat(nom, AGenreFormat);
}

TServiceFormatImpression::TServiceFormatImpression(TListeProxiesServicesInvocables* AListe,
                                                   TNetBase* ANetBase, TBaseXiOV* ABaseOV)
    : TServiceOV(AListe, ANetBase, ABaseOV), FFormats(ABaseOV->ObjetRequis<TXiFormatImpression>()) {}

void TServiceFormatImpression::DeclarerProxies() {
    const Ref<IProxyServiceInvocable> proxy = NouveauProxyAuto<IServiceFormatImpression>();
    IProxyServiceInvocable* p = proxy.get();
    // These two methods get the option word 12; the others keep what NouveauProxyAuto gives them.
    // The names are text, so they must follow any renaming in the interface.
    for (const char16_t* m : {u"RecupererStreamFichier", u"VerifierStreamFichier"})
        DefinirOptionsMethode(p, QString::fromUtf16(m), 12);
    EnregistrerProxy(IServiceFormatImpression::IID, proxy, 4);
}

// Creer and ModifierNom call this before opening their transaction, so a refused name is known
// before a file or a row has been touched.
QString TServiceFormatImpression::NomFichierConfine(const QString& ANomDuFormat,
                                                    TypeGenreFormatImpression AGenreFormat) const {
    return NomFichierClientConfine(BaseOV()->ObjetRequis<TXiFichierExterne>(), GenreFichier(AGenreFormat),
                                   NomFichierFormatSur(ANomDuFormat, AGenreFormat));
}

void TServiceFormatImpression::Creer(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
                                     TFluxSerialisable* AStreamFichier) {
    ExigerAppelantNonConsultant(Appelant());
    if (!AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    const QString nom = NomFichierConfine(ANomDuFormat, AGenreFormat);
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        TypeFormatImpression format;
        FFormats->InitialiserArticle(&format);
        format.NomDuFormat = ANomDuFormat;
        format.GenreFormat = AGenreFormat;
        // The file comes first because the format row needs the number it returns. If adding the
        // row then fails, the exception leaves the block and the new file is taken back.
        format.NumeroFichierExterne = f.Creer(nom, GenreFichier(AGenreFormat), AStreamFichier);
        format.DateModification = Now();
        FFormats->AjouterArticle(format);
    });
}

void TServiceFormatImpression::ModifierNom(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                           const QString& ANomDuFormat) {
    ExigerAppelantNonConsultant(Appelant());
    // A copy of the row, changed in memory and written back at the end. Its GenreFormat, not one
    // given by the caller, decides the folder and the extension, so renaming a model leaves it a
    // model.
    TypeFormatImpression format = LigneExistante(FFormats, ANumeroFormatImpression);
    const QString nom = NomFichierConfine(ANomDuFormat, format.GenreFormat);
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        f.Renommer(format.NumeroFichierExterne, nom);
        format.NomDuFormat = ANomDuFormat;
        format.DateModification = Now();
        FFormats->ModifierArticle(ANumeroFormatImpression, format);
    });
}

void TServiceFormatImpression::RecupererStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                                      TFluxSerialisable*& AStreamFichier) {
    // Cleared first, so a caller whose number is refused finds a null stream and not an old
    // pointer.
    AStreamFichier = nullptr;
    const TypeFormatImpression& format = LigneExistante(FFormats, ANumeroFormatImpression);
    // The release() passes ownership of the stream to the caller through the out-parameter;
    // nothing here frees it afterwards.
    AStreamFichier =
        BaseOV()->ObjetRequis<TXiFichierExterne>()->ChargerContenu(format.NumeroFichierExterne).release();
}

void TServiceFormatImpression::ModifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                                     TFluxSerialisable* AStreamFichier) {
    ExigerAppelantNonConsultant(Appelant());
    if (!AStreamFichier) LeverRefus<TResultatBaseContexteIncorrect>();
    TypeFormatImpression format = LigneExistante(FFormats, ANumeroFormatImpression);
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        f.Modifier(format.NumeroFichierExterne, AStreamFichier, false);
        // A user's format keeps its date: only a model's new content dates it.
        if (format.GenreFormat == TypeGenreFormatImpression::GFI_Modele) {
            format.DateModification = Now();
            FFormats->ModifierArticle(ANumeroFormatImpression, format);
        }
    });
}

void TServiceFormatImpression::SupprimerAvecFichier(uint32_t ANumeroFormatImpression, bool AAvecFichier) {
    ExigerAppelantNonConsultant(Appelant());
    // Read before the deletion, since the row that holds this number is the first thing the
    // transaction removes.
    const uint32_t fichier = LigneExistante(FFormats, ANumeroFormatImpression).NumeroFichierExterne;
    DansTransactionFichiers(*this, [&](TFichierDocument& f) {
        FFormats->SupprimerArticle(ANumeroFormatImpression);
        if (AAvecFichier)
            f.Supprimer(fichier);
        else
            f.Fichiers().SupprimerArticle(fichier);
    });
}

void TServiceFormatImpression::Supprimer(TNumero<TXiFormatImpression> ANumeroFormatImpression) {
    SupprimerAvecFichier(ANumeroFormatImpression, true);
}

void TServiceFormatImpression::SupprimerArticle(TNumero<TXiFormatImpression> ANumeroFormatImpression) {
    SupprimerAvecFichier(ANumeroFormatImpression, false);
}

void TServiceFormatImpression::VerifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                                     bool& AFichierSynchrone) {
    // The answer starts as false and turns true only on a confirmed presence. Number 0, a number
    // with no live row and a check that could not be made all leave it false, where the other
    // methods raise on an unknown number.
    AFichierSynchrone = false;
    const TypeFormatImpression* format =
        ANumeroFormatImpression
            ? FFormats->GetPointeurArticle(ANumeroFormatImpression, TModeArticleAbsent::Nul)
            : nullptr;
    if (!format) return;
    bool present = false;
    // The return value tells whether the check itself worked, and present what it found; present
    // is used only when the first is true.
    if (BaseOV()->ObjetRequis<TXiFichierExterne>()->VerifierPresence(format->NumeroFichierExterne, present))
        AFichierSynchrone = present;
}

}  // namespace orv
