// The remote service interfaces of the documents kept as files beside the base and what is made
// of them: external files, users' settings files, import reports and automatic import sources,
// letter and SMS templates and those sent, print formats, attached documents, photos. Each is
// known by its GUID (model/interfaces/ServicesPlanning.h holds their identity table).
#pragma once

#include <QString>
#include <cstdint>
#include <span>

#include "foundation/runtime/DateHeure.h"
#include "foundation/runtime/DynArray.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Version.h"
#include "foundation/types/ConversionChaine.h"
#include "foundation/types/Proxies.h"
#include "foundation/types/Resultat.h"
#include "foundation/types/TypeDesc.h"
#include "foundation/types/TypeDomaine.h"
#include "model/interfaces/OperationTableau.h"
#include "model/interfaces/TablesNumerotees.h"
#include "model/interfaces/services/DescripteurHorsLigne.h"
#include "model/planning/Etablissement.h"
#include "model/planning/FichierExterne.h"
#include "model/planning/MessagesEnvoyes.h"

namespace orv {

// Gives client code one abstract interface per kind of stored document, through which documents
// are created, changed, deleted and read back. Each struct pairs its pure virtual methods with a
// GUID and a method count, and an ORV_INTERFACE_HORS_LIGNE descriptor after it names the
// parameters; the three have to change together. Content travels as streams, by raw pointer on the
// way in and by reference to pointer on the way out. Creation methods, apart from that of the
// print formats, hand back the new number through their last parameter, and later calls use that
// number. Letter and SMS services have two levels, a CP base and an interface derived from it.
// Reading a letter, attached document or photo back goes through a separate interface whose name
// ends in Serveur.
struct TypeMotifAbsence;
// Streams appear below only as pointers or references to pointers, so this declaration is enough
// to compile the interfaces. Code that reads a stream, or deletes one it was given, needs the full
// class: deleting through an incomplete type would not run its destructor reliably.
class TFluxSerialisable;

// The base's documents kept as files beside it, each with its row of the external-files
// table. Streams given are read from their start; an out stream is a new object the
// caller owns.
struct IServiceFichierExterne : virtual IInterface {
    // The GUID is what identifies the interface at run time. A struct copied from this one needs a
    // GUID of its own, since two interfaces with the same value could not be told apart.
    ORV_INTERFACE_ID("{44463C4F-FEC3-44CD-BB37-4CEAABCFACB1}");
    // Has to equal the number of ORV_METHODE entries in the descriptor below, here 15 for 15
    // declarations. The entries follow declaration order, so a new method means a declaration, an
    // entry at the same rank and a count raised to 16.
    static constexpr int32_t NombreMethodes = 15;
    // AGenre is the number of a document kind; 2 stands for letter templates and 3 for letters
    // sent, as noted at their services. The name is relative, so it designates a file only
    // together with the kind. Keep ANumeroCree: the calls below that change or delete a document
    // take that number, not the name.
    virtual void CreerFichier(const QString& ANomFichierRelatif, uint32_t AGenre, TFluxSerialisable* AStream,
                              uint32_t& ANumeroCree) = 0;
    // No content is passed here: the size and checksum come from the caller and are all that
    // describes the file. Both must be computed from the same bytes as the file itself. The 64-bit
    // size leaves room for files of more than 4 GB, which the 32-bit types used for the numbers
    // would not.
    virtual void CreerEnregistrement(const QString& ANomFichierRelatif, uint32_t AGenre, int64_t ATaille,
                                     const QString& ACheckSum, uint32_t& ANumeroCree) = 0;
    // Has exactly the parameter types of CreerFichier, so the compiler cannot notice one being
    // called for the other.
    virtual void CreerEnregistrementFichier(const QString& ANomFichierRelatif, uint32_t AGenre,
                                            TFluxSerialisable* AStream, uint32_t& ANumeroCree) = 0;
    // The number is a plain uint32_t, so the number of a template or of a letter would compile
    // here as well. Those are numbers of other tables: pass the one that a creation call of this
    // interface handed back.
    virtual void ModifierNomFichier(uint32_t ANumeroFichierExterne, const QString& ANomFichierRelatif) = 0;
    // With AFichierPhysiqueSeulement true, only the file on disk is meant to change.
    // ModifierEnregistrement takes the same stream for the record's side, so use it when the row
    // must describe the new content too.
    virtual void ModifierFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream,
                                 bool AFichierPhysiqueSeulement) = 0;
    // Answers with a bool where ModifierFichier returns nothing, so a caller moving from one to
    // the other has a result to test.
    virtual bool ModifierEnregistrement(uint32_t ANumeroFichierExterne, TFluxSerialisable* AStream) = 0;
    // Works from two names and a kind, with no row number, so it does not say which row is
    // concerned; ModifierNomFichier is the call that starts from the row. One AGenre serves both
    // names, hence a file cannot pass from one kind to another this way.
    virtual bool RenommerFichierPhysique(const QString& AAncienFichierRelatif,
                                         const QString& ANouveauFichierRelatif, uint32_t AGenre) = 0;
    virtual void GestionFichierPhysiqueAbsent(uint32_t ANumeroFichierExterne) = 0;
    // Deletion has three extents: this call for the document as a whole, SupprimerFichierPhysique
    // for the file and SupprimerArticle for the row. AAccepteFichierPhysiqueAbsent says whether a
    // file already gone from disk is tolerated, which matters when a deletion is repeated after
    // being interrupted halfway.
    virtual void SupprimerFichier(uint32_t ANumeroFichierExterne, bool AAccepteFichierPhysiqueAbsent) = 0;
    virtual bool SupprimerFichierPhysique(uint32_t ANumeroFichierExterne) = 0;
    // Takes the row away and leaves the file, as the method of the same name does for print
    // formats. Once the row is gone its number no longer leads to the file, so note the file name
    // first if it is still needed.
    virtual void SupprimerArticle(uint32_t ANumeroFichierExterne) = 0;
    virtual void SupprimerFichiersObsoletes() = 0;
    // Gives up the possibility of undoing: call it once the changes are to be kept. Called before
    // RollBack, it would leave that method nothing to restore from.
    virtual void SupprimerRollBackInformations() = 0;
    // Takes no argument, so what is to be undone is remembered on the service's side and not by
    // the caller. It therefore has to come before SupprimerRollBackInformations.
    virtual void RollBack() = 0;
    // AStream is overwritten with the new stream. Pass a variable that holds nothing, because a
    // stream it already pointed to would no longer be reachable through it and would leak.
    virtual void GetStreamFichier(uint32_t ANumeroFichierExterne, TFluxSerialisable*& AStream) = 0;
};
ORV_INTERFACE_HORS_LIGNE(
    IServiceFichierExterne, nullptr,
    ORV_METHODE(CreerFichier, "ANomFichierRelatif", "AGenre", "AStream", "out ANumeroCree"),
    ORV_METHODE(CreerEnregistrement, "ANomFichierRelatif", "AGenre", "ATaille", "ACheckSum",
                "out ANumeroCree"),
    ORV_METHODE(CreerEnregistrementFichier, "ANomFichierRelatif", "AGenre", "AStream", "out ANumeroCree"),
    ORV_METHODE(ModifierNomFichier, "ANumeroFichierExterne", "ANomFichierRelatif"),
    ORV_METHODE(ModifierFichier, "ANumeroFichierExterne", "AStream", "AFichierPhysiqueSeulement"),
    ORV_METHODE(ModifierEnregistrement, "ANumeroFichierExterne", "AStream"),
    ORV_METHODE(RenommerFichierPhysique, "AAncienFichierRelatif", "ANouveauFichierRelatif", "AGenre"),
    ORV_METHODE(GestionFichierPhysiqueAbsent, "ANumeroFichierExterne"),
    ORV_METHODE(SupprimerFichier, "ANumeroFichierExterne", "AAccepteFichierPhysiqueAbsent"),
    ORV_METHODE(SupprimerFichierPhysique, "ANumeroFichierExterne"),
    ORV_METHODE(SupprimerArticle, "ANumeroFichierExterne"), ORV_METHODE(SupprimerFichiersObsoletes),
    ORV_METHODE(SupprimerRollBackInformations), ORV_METHODE(RollBack),
    ORV_METHODE(GetStreamFichier, "ANumeroFichierExterne", "out AStream"));
// Offers the reading of an external file alone, without the creating and deleting of
// IServiceFichierExterne. The number has the type TNumero<TXiFichierExterne> here, so the
// signature itself says which table it belongs to, which the uint32_t of GetStreamFichier does
// not.
struct IServiceFichierExterneServeur : virtual IInterface {
    ORV_INTERFACE_ID("{586DBC57-E330-4A76-963C-0C97EF92B4DD}");
    static constexpr int32_t NombreMethodes = 1;
    virtual void GetStreamFichierServeur(TNumero<TXiFichierExterne> ANumeroFichierExterne,
                                         TFluxSerialisable*& AStream) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceFichierExterneServeur, nullptr,
                         ORV_METHODE(GetStreamFichierServeur, "ANumeroFichierExterne", "out AStream"));
// Deletes one of two files of a user: the settings or the print settings. The outcome comes back
// in three parts, a result object and two flags, so a caller can tell a connected user from a file
// that does not exist without reading any message text.
struct IServiceFichierParametreUtilisateur : virtual IInterface {
    ORV_INTERFACE_ID("{AB9BA197-755A-493D-8F91-BEEE1D5A671B}");
    static constexpr int32_t NombreMethodes = 2;
    // Both flags are references the call can write to, yet the descriptor names them without the
    // "out " prefix that other results carry. Give them a value before the call so that neither is
    // ever read uninitialised.
    virtual Ref<IResultat> SupprimerFichierParametreUtilisateur(uint32_t ANumeroUtilisateur,
                                                                bool& AUtilisateurConnecte,
                                                                bool& AFichierInexistant) = 0;
    // The parameters are those of SupprimerFichierParametreUtilisateur, type for type, so only the
    // method name decides which of the user's two files goes.
    virtual Ref<IResultat> SupprimerFichierParametreImpression(uint32_t ANumeroUtilisateur,
                                                               bool& AUtilisateurConnecte,
                                                               bool& AFichierInexistant) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceFichierParametreUtilisateur, nullptr,
                         ORV_METHODE(SupprimerFichierParametreUtilisateur, "ANumeroUtilisateur",
                                     "AUtilisateurConnecte", "AFichierInexistant"),
                         ORV_METHODE(SupprimerFichierParametreImpression, "ANumeroUtilisateur",
                                     "AUtilisateurConnecte", "AFichierInexistant"));
// A report is a labelled and dated entry with a file behind it. Creer gives its number, and the
// three other methods start from that number.
struct IServiceRapportDImport : virtual IInterface {
    ORV_INTERFACE_ID("{A6305D13-D851-4513-B915-07D0B56EDA45}");
    static constexpr int32_t NombreMethodes = 4;
    // The label and the products are given here once: Modifier takes neither. ACreateur is a plain
    // uint32_t, whereas the number handed back is typed for the reports table.
    virtual Ref<IResultat> Creer(const QString& ALibelle, TDateTime ADate, uint32_t ACreateur,
                                 TFluxSerialisable* AStreamFichier, TypeProduitsMessage AProduitsUtilisateurs,
                                 TNumero<TXiRapportDImport>& ANumeroCree) = 0;
    // Takes a new date, creator and content together, so a caller who wants to change one of them
    // has to pass the present values of the others. Giving a report another label means creating a
    // new one and deleting the old.
    virtual Ref<IResultat> Modifier(TNumero<TXiRapportDImport> ANumeroRapportDImport, TDateTime ADate,
                                    uint32_t ACreateur, TFluxSerialisable* AStreamFichier) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiRapportDImport> ANumeroRapportDImport) = 0;
    // The only method of this interface without a result object. A failure can thus show itself
    // only as an exception or in the stream handed back, so do not expect an IResultat to examine.
    virtual void RecupererStreamFichier(TNumero<TXiRapportDImport> ANumeroRapportDImport,
                                        TFluxSerialisable*& AStream) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceRapportDImport, nullptr,
                         ORV_METHODE(Creer, "ALibelle", "ADate", "ACreateur", "AStreamFichier",
                                     "AProduitsUtilisateurs", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroRapportDImport", "ADate", "ACreateur",
                                     "AStreamFichier"),
                         ORV_METHODE(Supprimer, "ANumeroRapportDImport"),
                         ORV_METHODE(RecupererStreamFichier, "ANumeroRapportDImport", "out AStream"));
// A log of automatic imports: entries are created and deleted, and no method modifies one.
struct IServiceSourceImportAuto : virtual IInterface {
    ORV_INTERFACE_ID("{7043D723-6B77-44BB-A771-99DF4D63C167}");
    static constexpr int32_t NombreMethodes = 3;
    // The file is described by path, name and modification date, and its content is not passed.
    // ASansErreur, ALignesOK and ACauseErreur tell how the import went, so they can be filled in
    // only after it has run. ADateDImport and ADateModifFichier have the same type: swapping them
    // compiles and records wrong dates.
    virtual Ref<IResultat> Creer(const QString& ATypeDonnees, TDateTime ADateDImport, bool ASansErreur,
                                 int32_t ALignesOK, const QString& ACauseErreur,
                                 const QString& ACheminFichier, const QString& ANomFichier,
                                 TDateTime ADateModifFichier, TypeProduitsMessage AProduitsUtilisateurs,
                                 TNumero<TXiSourceImportAuto>& ANumeroCree) = 0;
    // Works on one type of data at a time, so clearing old entries of three types takes three
    // calls, each with its own date limit.
    virtual Ref<IResultat> SupprimerAnciennes(const QString& ATypeDonnees, TDateTime ADateLimite) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiSourceImportAuto> ANumeroSourceImportAuto) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceSourceImportAuto, nullptr,
                         ORV_METHODE(Creer, "ATypeDonnees", "ADateDImport", "ASansErreur", "ALignesOK",
                                     "ACauseErreur", "ACheminFichier", "ANomFichier", "ADateModifFichier",
                                     "AProduitsUtilisateurs", "out ANumeroCree"),
                         ORV_METHODE(SupprimerAnciennes, "ATypeDonnees", "ADateLimite"),
                         ORV_METHODE(Supprimer, "ANumeroSourceImportAuto"));
// The letter-template service common to the maker's products: each template's document is
// an external file of kind 2. Refusals raise; the methods answer nil.
struct IServiceLettreTypeCP : virtual IInterface {
    ORV_INTERFACE_ID("{2C50A92F-93AC-4DF1-B717-6E5118174560}");
    // Counts the methods declared in this struct alone. IServiceLettreType, derived from it, has a
    // count of its own that does not include these 14.
    static constexpr int32_t NombreMethodes = 14;
    // The document renamed (its last component kept) and the label made the name without
    // its extension.
    virtual Ref<IResultat> ModifierNomFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                              const QString& ANomFichier) = 0;
    // The number is that of the template, not that of the external file holding its document; the
    // two come from different tables. The flag has the role it has in
    // IServiceFichierExterne::ModifierFichier: true limits the change to the file on disk.
    virtual Ref<IResultat> ModifierStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                 TFluxSerialisable* AStreamFichier,
                                                 bool AFichierPhysiqueSeulement) = 0;
    // Stores the template's file content again, its record brought up to date.
    virtual Ref<IResultat> ModifierEnregistrementStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                               TFluxSerialisable* AStreamFichier) = 0;
    // ModifierNomFichier sets the label too, so call it first when both are to change. Renaming to
    // "Convocation.doc" makes the label "Convocation", and a label set before that is lost; set
    // after, it stays.
    virtual Ref<IResultat> ModifierLibelle(TNumero<TXiLettreType> ANumeroLettreType,
                                           const QString& ALibelle) = 0;
    // The following template is given as a plain uint32_t, while the template being changed is a
    // TNumero<TXiLettreType>. The compiler therefore does not check what kind of value is put
    // there.
    virtual Ref<IResultat> ModifierIdentLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                           uint32_t AIdentLettreTypeSuivante) = 0;
    // The delay is set apart from the template it applies to, so changing both takes two calls,
    // and a failure between them leaves the new successor with the old delay. The type is
    // unsigned: -1 would arrive as 4294967295.
    virtual Ref<IResultat> ModifierDelaiLettreTypeSuivante(TNumero<TXiLettreType> ANumeroLettreType,
                                                           uint32_t ADelaiLettreTypeSuivante) = 0;
    // The returned Ref is nil even on success, so test it before using it. A refusal arrives as an
    // exception, and code that looks only at the result would take a nil for a failure.
    virtual Ref<IResultat> ModifierProposeeParDefaut(TNumero<TXiLettreType> ANumeroLettreType,
                                                     bool AProposeeParDefaut) = 0;
    // One value applies to the whole array. To switch some templates on and others off, split them
    // into two arrays and make two calls.
    virtual Ref<IResultat> ModifierProposeeParDefautTableau(
        const TTableauNumeros<TXiLettreType>& ATableauLettresTypes, bool AProposeeParDefaut,
        TypeOptionOperationTableau AOption) = 0;
    // Presence is stated by the caller: no stream is given, so this is not a way to supply or
    // remove the document itself. ModifierStreamFichier is the call for new content.
    virtual Ref<IResultat> ModifierFichierPresent(TNumero<TXiLettreType> ANumeroLettreType,
                                                  bool AFichierPresent) = 0;
    // The header is a plain uint32_t here, although IServiceLettreEnvoyee::Creer takes the same
    // sort of number as TNumero<TXiEntete>. Take care to pass a header number, since any integer
    // compiles.
    virtual Ref<IResultat> ModifierEntete(TNumero<TXiLettreType> ANumeroLettreType,
                                          uint32_t ANumeroEntete) = 0;
    // The document given back its original, read from the folder of kind 11.
    virtual Ref<IResultat> RestaurerLettreOriginale(TNumero<TXiLettreType> ANumeroLettreType) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiLettreType> ANumeroLettreType) = 0;
    // Touches only the templates listed, unlike SupprimerToutes, which receives no list. When a
    // selection comes out empty, do not replace this call by the other: that would turn "none"
    // into "all".
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLettreType>& ATableauLettresTypes,
                                            TypeOptionOperationTableau AOption) = 0;
    // Every template the table lets delete.
    virtual Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceLettreTypeCP, nullptr,
    ORV_METHODE(ModifierNomFichier, "ANumeroLettreType", "ANomFichier"),
    ORV_METHODE(ModifierStreamFichier, "ANumeroLettreType", "AStreamFichier", "AFichierPhysiqueSeulement"),
    ORV_METHODE(ModifierEnregistrementStreamFichier, "ANumeroLettreType", "AStreamFichier"),
    ORV_METHODE(ModifierLibelle, "ANumeroLettreType", "ALibelle"),
    ORV_METHODE(ModifierIdentLettreTypeSuivante, "ANumeroLettreType", "AIdentLettreTypeSuivante"),
    ORV_METHODE(ModifierDelaiLettreTypeSuivante, "ANumeroLettreType", "ADelaiLettreTypeSuivante"),
    ORV_METHODE(ModifierProposeeParDefaut, "ANumeroLettreType", "AProposeeParDefaut"),
    ORV_METHODE(ModifierProposeeParDefautTableau, "ATableauLettresTypes", "AProposeeParDefaut", "AOption"),
    ORV_METHODE(ModifierFichierPresent, "ANumeroLettreType", "AFichierPresent"),
    ORV_METHODE(ModifierEntete, "ANumeroLettreType", "ANumeroEntete"),
    ORV_METHODE(RestaurerLettreOriginale, "ANumeroLettreType"),
    ORV_METHODE(Supprimer, "ANumeroLettreType"),
    ORV_METHODE(SupprimerTableau, "ATableauLettresTypes", "AOption"),
    ORV_METHODE(SupprimerToutes, "AOption"));
// clang-format on
// A template's document handed to a caller of the served base.
struct IServiceLettreTypeServeur : virtual IInterface {
    ORV_INTERFACE_ID("{52CD4C7E-7831-41D5-B553-BA9821D8BFC5}");
    static constexpr int32_t NombreMethodes = 1;
    // The methods of IServiceLettreTypeCP change or delete templates and none hands the document
    // back, so reading goes through here. Start from the template's number; there is no need to
    // know the number of the external file behind it.
    virtual Ref<IResultat> RecupererStreamFichier(TNumero<TXiLettreType> ANumeroLettreType,
                                                  TFluxSerialisable*& AStreamFichier) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceLettreTypeServeur, nullptr,
                         ORV_METHODE(RecupererStreamFichier, "ANumeroLettreType", "out AStreamFichier"));
// Adds creation and category to the common template service. The inheritance is virtual, so an
// object that reaches IServiceLettreTypeCP by several paths still has a single one. The price is
// that a static_cast from the base pointer down to this type does not compile; dynamic_cast is
// needed.
struct IServiceLettreType : virtual IServiceLettreTypeCP {
    ORV_INTERFACE_ID("{66DA0DB8-8604-4C1D-AA50-D805120F577A}");
    // Three methods are declared but only 2 are counted, because LireFichierLettreTypePredefinie
    // is not in the descriptor. The constant also hides the one inherited:
    // IServiceLettreType::NombreMethodes is 2, not 14 and not 16. The inherited methods are
    // reached in the descriptor through its second argument, which points to that of
    // IServiceLettreTypeCP.
    static constexpr int32_t NombreMethodes = 2;
    // A template whose file, of that name and content, is stored as an external file.
    virtual Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                                 TypeOrigineCreationLettreType AOrigineCreation, const QString& ALibelle,
                                 TypeCategorieMessage ACategorie, TDateTime ADateCreation,
                                 TypeGenreIndividuMessage AGenreDestinataire,
                                 TypeGenreIndividuMessage AGenreCible,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                 TNumero<TXiLettreType>& ANumeroCree) = 0;
    // The category can be changed after creation. The origin, the creation date, the kinds of
    // recipient and target and the visibility options cannot: neither this interface nor its base
    // has a method for them, so a template created with wrong values there has to be made again.
    virtual Ref<IResultat> ModifierCategorie(TNumero<TXiLettreType> ANumeroLettreType,
                                             TypeCategorieMessage ACategorie) = 0;
    // In process only, for the initial rows (its descriptor leaves it out: no client reaches
    // it): the bytes of the predefined template file ANomFichier of the "Courrier" folder.
    // False when the folder or the file is not there; EFOpenError when it is and cannot be read.
    virtual bool LireFichierLettreTypePredefinie(const QString& ANomFichier, QByteArray& AContenu) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceLettreType, &orvDescInterface(static_cast<IServiceLettreTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "ANomFichier", "AStreamFichier", "AOrigineCreation", "ALibelle", "ACategorie", "ADateCreation", "AGenreDestinataire", "AGenreCible", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(ModifierCategorie, "ANumeroLettreType", "ACategorie"));
// clang-format on
// The SMS-template service common to the maker's products. Refusals raise; the methods
// answer nil.
struct IServiceSMSTypeCP : virtual IInterface {
    ORV_INTERFACE_ID("{E82F4905-A394-42E7-B7E7-48BFAF99B5A8}");
    // An SMS template has no document: no stream passes through this interface or the one derived
    // from it. The text is an ordinary value, and there is no external file to keep in step when a
    // template changes or goes.
    static constexpr int32_t NombreMethodes = 5;
    virtual Ref<IResultat> ModifierLibelle(TNumero<TXiSMSType> ANumeroSMSType, const QString& ALibelle) = 0;
    // The text even of a protected template.
    virtual Ref<IResultat> ModifierTexte(TNumero<TXiSMSType> ANumeroSMSType, const QString& ATexte) = 0;
    // Creer of IServiceSMSType has no parameter for this flag, so a new template that must be
    // proposed by default needs this call, or Modifier, afterwards.
    virtual Ref<IResultat> ModifierProposeParDefaut(TNumero<TXiSMSType> ANumeroSMSType,
                                                    bool AProposeParDefaut) = 0;
    // As for letter templates, a single value goes to the whole array, so templates that need
    // opposite values belong in separate calls.
    virtual Ref<IResultat> ModifierProposeParDefautTableau(
        const TTableauNumeros<TXiSMSType>& ATableauSMSTypes, bool AProposeParDefaut,
        TypeOptionOperationTableau AOption) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiSMSType> ANumeroSMSType) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceSMSTypeCP, nullptr,
                         ORV_METHODE(ModifierLibelle, "ANumeroSMSType", "ALibelle"),
                         ORV_METHODE(ModifierTexte, "ANumeroSMSType", "ATexte"),
                         ORV_METHODE(ModifierProposeParDefaut, "ANumeroSMSType", "AProposeParDefaut"),
                         ORV_METHODE(ModifierProposeParDefautTableau, "ATableauSMSTypes", "AProposeParDefaut",
                                     "AOption"),
                         ORV_METHODE(Supprimer, "ANumeroSMSType"));
// Adds creation and whole-record changes to the common SMS-template service, and inherits it
// virtually so that one object holds a single common part. Its descriptor names that of
// IServiceSMSTypeCP as parent, so the five common methods are not listed again.
struct IServiceSMSType : virtual IServiceSMSTypeCP {
    ORV_INTERFACE_ID("{8ABABB66-A81E-4DA4-B1ED-1D1B0674318D}");
    static constexpr int32_t NombreMethodes = 4;
    // The order is not that of IServiceLettreType::Creer: the recipient's kind and the category
    // come before the label here. ALibelle and ATexte stand side by side with the same type, so
    // swapping them compiles and stores the message as its own label.
    virtual Ref<IResultat> Creer(TypeOrigineCreationSMSType AOrigineCreation,
                                 TypeGenreIndividuMessage AGenreDestinataire, TypeCategorieMessage ACategorie,
                                 const QString& ALibelle, const QString& ATexte,
                                 TypeOptionsVisibiliteMessage AOptionsVisibilite,
                                 TNumero<TXiSMSType>& ANumeroCree) = 0;
    // Replaces seven values in one call, so first read the template and pass back what should not
    // change; a value left at a default overwrites the stored one. For a single field, the
    // dedicated methods avoid this. The origin and the visibility options have no such method and
    // can be changed only here.
    virtual Ref<IResultat> Modifier(TNumero<TXiSMSType> ANumeroSMSType,
                                    TypeOrigineCreationSMSType AOrigineCreation,
                                    TypeGenreIndividuMessage AGenreDestinataire,
                                    TypeCategorieMessage ACategorie, const QString& ALibelle,
                                    const QString& ATexte, bool AProposeParDefaut,
                                    TypeOptionsVisibiliteMessage AOptionsVisibilite) = 0;
    // Changes the recipient's kind alone. The category has its own call, so a template that needs
    // both changed passes for a moment through a mixed state unless Modifier is used.
    virtual Ref<IResultat> ModifierGenreDestinataire(TNumero<TXiSMSType> ANumeroSMSType,
                                                     TypeGenreIndividuMessage AGenreDestinataire) = 0;
    virtual Ref<IResultat> ModifierCategorie(TNumero<TXiSMSType> ANumeroSMSType,
                                             TypeCategorieMessage ACategorie) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceSMSType, &orvDescInterface(static_cast<IServiceSMSTypeCP*>(nullptr)),
    ORV_METHODE(Creer, "AOrigineCreation", "AGenreDestinataire", "ACategorie", "ALibelle", "ATexte", "AOptionsVisibilite", "out ANumeroCree"),
    ORV_METHODE(Modifier, "ANumeroSMSType", "AOrigineCreation", "AGenreDestinataire", "ACategorie", "ALibelle", "ATexte", "AProposeParDefaut", "AOptionsVisibilite"),
    ORV_METHODE(ModifierGenreDestinataire, "ANumeroSMSType", "AGenreDestinataire"),
    ORV_METHODE(ModifierCategorie, "ANumeroSMSType", "ACategorie"));
// clang-format on

// The interfaces of the resource units and of the services around them.
// The log of letters sent, common to the maker's products: each letter's document is an
// external file of kind 3. Refusals raise; the methods answer nil unless over arrays.
struct IServiceLettreEnvoyeeCP : virtual IInterface {
    ORV_INTERFACE_ID("{37557083-4338-4BE0-AAA0-AABC05773E2F}");
    // The 10 common methods work on letters already in the log. Adding one is left to
    // IServiceLettreEnvoyee, and reading its document back to IServiceLettreEnvoyeeServeur.
    static constexpr int32_t NombreMethodes = 10;
    virtual Ref<IResultat> ModifierLettreType(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                              TNumero<TXiLettreType> ANumeroLettreType) = 0;
    // All the listed letters are linked to the same template. Being a call over an array, it can
    // answer with a result object, which the single-letter form above does not.
    virtual Ref<IResultat> ModifierLettreTypeTableau(
        const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
        TNumero<TXiLettreType> ANumeroLettreType, TypeOptionOperationTableau AOption) = 0;
    // The date decides what SupprimerToutesAvant takes. With a limit of 1 March at 00:00, a letter
    // dated 28 February at 23:59 goes and one dated exactly at the limit stays, so moving a date
    // can carry a letter across it.
    virtual Ref<IResultat> ModifierDateEnvoi(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                             TDateTime ADateEnvoi) = 0;
    virtual Ref<IResultat> ModifierMedia(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                         TypeMediaLettreEnvoyee AMedia) = 0;
    // One medium for all the letters listed; a mixed batch needs one call per medium.
    virtual Ref<IResultat> ModifierMediaTableau(
        const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees, TypeMediaLettreEnvoyee AMedia,
        TypeOptionOperationTableau AOption) = 0;
    // Whether a deleted letter takes its document file with it, for this service object.
    virtual Ref<IResultat> ChangeModeSuppressionFichierExterne(bool AOn, bool& AOnPrecedent) = 0;
    // Every letter sent strictly before the date.
    virtual Ref<IResultat> SupprimerToutesAvant(TDateTime ADateLimite,
                                                TypeOptionOperationTableau AOption) = 0;
    // Whether the document file goes too depends on the mode last set with
    // ChangeModeSuppressionFichierExterne on this service object. A caller who needs the other
    // mode for one deletion sets it, keeps AOnPrecedent, deletes, then sets AOnPrecedent back. Do
    // so even if the deletion raises, or later deletions on the same object would keep or lose
    // files unexpectedly.
    virtual Ref<IResultat> Supprimer(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee) = 0;
    // The same mode applies to the letters deleted here, so settle it before the call: it cannot
    // be chosen letter by letter within one array.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiLettreEnvoyee>& ATableauLettresEnvoyees,
                                            TypeOptionOperationTableau AOption) = 0;
    // Takes neither a list nor a date, so nothing bounds it. SupprimerToutesAvant is the form to
    // use when recent letters must remain.
    virtual Ref<IResultat> SupprimerToutes(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceLettreEnvoyeeCP, nullptr,
    ORV_METHODE(ModifierLettreType, "ANumeroLettreEnvoyee", "ANumeroLettreType"),
    ORV_METHODE(ModifierLettreTypeTableau, "ATableauLettresEnvoyees", "ANumeroLettreType", "AOption"),
    ORV_METHODE(ModifierDateEnvoi, "ANumeroLettreEnvoyee", "ADateEnvoi"),
    ORV_METHODE(ModifierMedia, "ANumeroLettreEnvoyee", "AMedia"),
    ORV_METHODE(ModifierMediaTableau, "ATableauLettresEnvoyees", "AMedia", "AOption"),
    ORV_METHODE(ChangeModeSuppressionFichierExterne, "AOn", "out AOnPrecedent"),
    ORV_METHODE(SupprimerToutesAvant, "ADateLimite", "AOption"),
    ORV_METHODE(Supprimer, "ANumeroLettreEnvoyee"),
    ORV_METHODE(SupprimerTableau, "ATableauLettresEnvoyees", "AOption"),
    ORV_METHODE(SupprimerToutes, "AOption"));
// clang-format on
struct IServiceLettreEnvoyeeServeur : virtual IInterface {
    ORV_INTERFACE_ID("{D1555D58-98A6-4BD8-B06E-5C88F04C5DCF}");
    static constexpr int32_t NombreMethodes = 1;
    // The common log service has no method that returns a document, so this is the way to read a
    // letter again as it was stored. It takes the number in the log, not that of the external
    // file.
    virtual Ref<IResultat> RecupererStreamFichier(TNumero<TXiLettreEnvoyee> ANumeroLettreEnvoyee,
                                                  TFluxSerialisable*& AStreamFichier) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceLettreEnvoyeeServeur, nullptr,
                         ORV_METHODE(RecupererStreamFichier, "ANumeroLettreEnvoyee", "out AStreamFichier"));
// Adds to the common log the two operations that know about persons: recording a letter and
// handling the deletion of someone named in it.
struct IServiceLettreEnvoyee : virtual IServiceLettreEnvoyeeCP {
    ORV_INTERFACE_ID("{38A4B43E-6D70-4341-9A53-C84DB226E520}");
    // Counts the methods declared here; the 10 inherited ones are counted and described with
    // IServiceLettreEnvoyeeCP.
    static constexpr int32_t NombreMethodes = 2;
    // The recipient is the person written to, the target the one the letter is about. Each is
    // stored by name and by number, so that the entry stays readable once
    // GererSuppressionCibleOuDestinataire has taken the number away. The numbers are plain
    // integers and mean something only with their kind: 12 of one kind and 12 of another are two
    // persons. The template's label is likewise passed beside its number.
    virtual Ref<IResultat> Creer(const QString& ANomFichier, TFluxSerialisable* AStreamFichier,
                                 TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                                 uint32_t ANumeroDestinataire, TypeGenreIndividuMessage AGenreCible,
                                 const QString& ANomCible, const QString& ANomClasseCible,
                                 uint32_t ANumeroCible, TypeCategorieMessage ACategorie, TDateTime ADateEnvoi,
                                 const QString& ALibelleLettreType, TNumero<TXiLettreType> ANumeroLettreType,
                                 TNumero<TXiEntete> ANumeroEntete, TypeMediaLettreEnvoyee AMedia,
                                 TNumero<TXiLettreEnvoyee>& ANumeroCree) = 0;
    // The letters sent to or about that person keep their names and lose its number.
    virtual void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                                     uint32_t ANumeroCibleOuDestinataire) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceLettreEnvoyee, &orvDescInterface(static_cast<IServiceLettreEnvoyeeCP*>(nullptr)),
    ORV_METHODE(Creer, "ANomFichier", "AStreamFichier", "AGenreDestinataire", "ANomDestinataire", "ANumeroDestinataire", "AGenreCible", "ANomCible", "ANomClasseCible", "ANumeroCible", "ACategorie", "ADateEnvoi", "ALibelleLettreType", "ANumeroLettreType", "ANumeroEntete", "AMedia", "out ANumeroCree"),
    ORV_METHODE(GererSuppressionCibleOuDestinataire, "AGenreCibleOuDestinataire", "ANumeroCibleOuDestinataire"));
// clang-format on
// The log of SMS sent, common to the maker's products. Refusals raise; the methods answer
// nil unless over arrays.
struct IServiceSMSEnvoyeCP : virtual IInterface {
    ORV_INTERFACE_ID("{614FE79B-4A86-4EFB-B57A-1ECC3D7B26A8}");
    // As for the letters, these 6 methods act on messages already logged, and creation belongs to
    // the derived interface. No mode for files exists here, since an SMS has no document.
    static constexpr int32_t NombreMethodes = 6;
    virtual Ref<IResultat> ModifierSMSType(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye,
                                           TNumero<TXiSMSType> ANumeroSMSType) = 0;
    // Links all the listed messages to one template. The answer can be a result object here,
    // whereas the single form answers nil.
    virtual Ref<IResultat> ModifierSMSTypeTableau(const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes,
                                                  TNumero<TXiSMSType> ANumeroSMSType,
                                                  TypeOptionOperationTableau AOption) = 0;
    // Creer takes no status, error or cost: a message is logged first and these are added once
    // known. The three are replaced together, so when only the status moves on, pass the cost
    // already recorded again or it is overwritten.
    virtual Ref<IResultat> ModifierEtat(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye, int32_t ACodeStatut,
                                        const QString& AErreur, double ACout) = 0;
    virtual Ref<IResultat> Supprimer(TNumero<TXiSMSEnvoye> ANumeroSMSEnvoye) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiSMSEnvoye>& ATableauSMSEnvoyes,
                                            TypeOptionOperationTableau AOption) = 0;
    // Empties the log without regard to date: unlike the letters, the SMS log has no method that
    // deletes only what precedes a given day. To keep recent messages, list the old ones and use
    // SupprimerTableau.
    virtual Ref<IResultat> SupprimerTous(TypeOptionOperationTableau AOption) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceSMSEnvoyeCP, nullptr,
    ORV_METHODE(ModifierSMSType, "ANumeroSMSEnvoye", "ANumeroSMSType"),
    ORV_METHODE(ModifierSMSTypeTableau, "ATableauSMSEnvoyes", "ANumeroSMSType", "AOption"),
    ORV_METHODE(ModifierEtat, "ANumeroSMSEnvoye", "ACodeStatut", "AErreur", "ACout"),
    ORV_METHODE(Supprimer, "ANumeroSMSEnvoye"),
    ORV_METHODE(SupprimerTableau, "ATableauSMSEnvoyes", "AOption"),
    ORV_METHODE(SupprimerTous, "AOption"));
// clang-format on
struct IServiceSMSEnvoye : virtual IServiceSMSEnvoyeCP {
    ORV_INTERFACE_ID("{F19FF407-D5F8-4630-9ACC-E574B1A8790F}");
    // In Creer below, the target comes before the recipient, the reverse of
    // IServiceLettreEnvoyee::Creer. Both blocks begin with a TypeGenreIndividuMessage and a
    // QString, so code adapted from the letters needs its arguments reordered by hand and not just
    // renamed.
    static constexpr int32_t NombreMethodes = 2;
    // An empty phone number is refused with "Contexte d'appel incorrect".
    virtual Ref<IResultat> Creer(const QString& ASMSMID, TDateTime ADateEnvoi,
                                 TypeGenreIndividuMessage AGenreCible, const QString& ANomCible,
                                 const QString& ANomClasseCible, uint32_t ANumeroCible,
                                 TypeGenreIndividuMessage AGenreDestinataire, const QString& ANomDestinataire,
                                 const QString& ATelDestinataire, uint32_t ANumeroDestinataire,
                                 const QString& ALibelleSMSType, TNumero<TXiSMSType> ANumeroSMSType,
                                 const QString& ATexte, TNumero<TXiSMSEnvoye>& ANumeroCree) = 0;
    // The SMS sent to or about that person keep their names and lose its number.
    virtual void GererSuppressionCibleOuDestinataire(TypeGenreIndividuMessage AGenreCibleOuDestinataire,
                                                     uint32_t ANumeroCibleOuDestinataire) = 0;
};
// clang-format off
ORV_INTERFACE_HORS_LIGNE(IServiceSMSEnvoye, &orvDescInterface(static_cast<IServiceSMSEnvoyeCP*>(nullptr)),
    ORV_METHODE(Creer, "ASMSMID", "ADateEnvoi", "AGenreCible", "ANomCible", "ANomClasseCible", "ANumeroCible", "AGenreDestinataire", "ANomDestinataire", "ATelDestinataire", "ANumeroDestinataire", "ALibelleSMSType", "ANumeroSMSType", "ATexte", "out ANumeroCree"),
    ORV_METHODE(GererSuppressionCibleOuDestinataire, "AGenreCibleOuDestinataire", "ANumeroCibleOuDestinataire"));
// clang-format on
// The print formats: models and users' own formats, each kept as an external file.
struct IServiceFormatImpression : virtual IInterface {
    ORV_INTERFACE_ID("{830BFEE8-D816-4037-960A-3CF8732547AD}");
    // All 7 methods return void, so there is no result object to test and a refusal can reach the
    // caller only as an exception. VerifierStreamFichier is the gentler one: it answers through
    // its flag, even for a format that does not exist.
    static constexpr int32_t NombreMethodes = 7;
    // Unlike the other creation methods, it hands back no number. A caller who wants to go on
    // working with the new format has to find it again before calling the methods below.
    virtual void Creer(const QString& ANomDuFormat, TypeGenreFormatImpression AGenreFormat,
                       TFluxSerialisable* AStreamFichier) = 0;
    virtual void ModifierNom(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                             const QString& ANomDuFormat) = 0;
    virtual void RecupererStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                        TFluxSerialisable*& AStreamFichier) = 0;
    // Replaces the content only; the name is changed by ModifierNom. There is no flag to limit the
    // change to the file on disk, as there is for letter templates.
    virtual void ModifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                       TFluxSerialisable* AStreamFichier) = 0;
    // Removes the format together with its file. When the file must survive, use SupprimerArticle
    // instead, because nothing here brings it back.
    virtual void Supprimer(TNumero<TXiFormatImpression> ANumeroFormatImpression) = 0;
    // The format goes, its file stays on disk.
    virtual void SupprimerArticle(TNumero<TXiFormatImpression> ANumeroFormatImpression) = 0;
    // Never raises for a missing format: False.
    virtual void VerifierStreamFichier(TNumero<TXiFormatImpression> ANumeroFormatImpression,
                                       bool& AFichierSynchrone) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceFormatImpression, nullptr,
                         ORV_METHODE(Creer, "ANomDuFormat", "AGenreFormat", "AStreamFichier"),
                         ORV_METHODE(ModifierNom, "ANumeroFormatImpression", "ANomDuFormat"),
                         ORV_METHODE(RecupererStreamFichier, "ANumeroFormatImpression", "out AStreamFichier"),
                         ORV_METHODE(ModifierStreamFichier, "ANumeroFormatImpression", "AStreamFichier"),
                         ORV_METHODE(Supprimer, "ANumeroFormatImpression"),
                         ORV_METHODE(SupprimerArticle, "ANumeroFormatImpression"),
                         ORV_METHODE(VerifierStreamFichier, "ANumeroFormatImpression",
                                     "out AFichierSynchrone"));
// Documents of a teacher's resource, each kept as an external file ("DocJoint") and
// optionally linked to programme contents; the server side hands a document's file back.
struct IServiceDocumentJoint : virtual IInterface {
    ORV_INTERFACE_ID("{D93BCA04-F7F0-4779-B58A-1E748E038616}");
    // Its 6 methods cover writing only; a document is read back through
    // IServiceDocumentJointServeur.
    static constexpr int32_t NombreMethodes = 6;
    // APathOriginalSurClient is a path on the client's machine, where the service cannot be
    // expected to find anything: it is information, and the content comes from AStream. The link
    // to a programme content can be given at once or added later with AjouterAuProgrammeContenu.
    // The teacher is given only here, as no other method takes one.
    virtual void Creer(TNumero<TXiRessource> ANumeroProfesseur, const QString& ANom,
                       const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                       TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu,
                       TNumero<TXiDocumentJoint>& ANumeroCree) = 0;
    // Path and content change together, so a new version picked from another folder is recorded
    // with its origin. The document's name is not a parameter and needs ModifierNom.
    virtual void Modifier(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                          const QString& APathOriginalSurClient, TFluxSerialisable* AStream) = 0;
    virtual void ModifierNom(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                             const QString& ANomDocumentJoint) = 0;
    // Adds one link between a document and a programme content. Both numbers are needed because
    // the link belongs to the pair: a document can be used by several contents while its file is
    // stored once.
    virtual void AjouterAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                           TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) = 0;
    // Undoes a link and not the document: the two numbers designate the pair. To remove the
    // document itself, use SupprimerTableau.
    virtual void EnleverAuProgrammeContenu(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                           TNumero<TXiProgrammeContenu> ANumeroProgrammeContenu) = 0;
    // The only deletion offered, so deleting one document means passing an array of one. It is
    // also the only method here that returns a result object.
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiDocumentJoint>& ATableauDocumentJoints,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceDocumentJoint, nullptr,
                         ORV_METHODE(Creer, "ANumeroProfesseur", "ANom", "APathOriginalSurClient", "AStream",
                                     "ANumeroProgrammeContenu", "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroDocumentJoint", "APathOriginalSurClient", "AStream"),
                         ORV_METHODE(ModifierNom, "ANumeroDocumentJoint", "ANomDocumentJoint"),
                         ORV_METHODE(AjouterAuProgrammeContenu, "ANumeroDocumentJoint",
                                     "ANumeroProgrammeContenu"),
                         ORV_METHODE(EnleverAuProgrammeContenu, "ANumeroDocumentJoint",
                                     "ANumeroProgrammeContenu"),
                         ORV_METHODE(SupprimerTableau, "ATableauDocumentJoints", "AOption"));
struct IServiceDocumentJointServeur : virtual IInterface {
    ORV_INTERFACE_ID("{54F83237-FA3C-4E4B-9712-B3F12DD57F6C}");
    static constexpr int32_t NombreMethodes = 1;
    // Returns a bool as well as the stream, unlike the readers for letters. Test it first, and use
    // AStream only when it is true.
    virtual bool RecupererDocumentJointClient(TNumero<TXiDocumentJoint> ANumeroDocumentJoint,
                                              TFluxSerialisable*& AStream) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceDocumentJointServeur, nullptr,
                         ORV_METHODE(RecupererDocumentJointClient, "ANumeroDocumentJoint", "out AStream"));
// Documents of an internship, kept as external files ("DocStage").
struct IServiceDocumentDeStage : virtual IInterface {
    ORV_INTERFACE_ID("{EAD4C607-D7FA-4D07-AF57-FDC9D6CCCEC3}");
    static constexpr int32_t NombreMethodes = 4;
    // The internship is given here and nowhere else in the interface, so a document cannot be
    // moved to another one: it has to be created there and deleted here. As for attached
    // documents, the path describes the client's side and the content comes from the stream.
    virtual void Creer(TNumero<TXiStage> ANumeroStage, const QString& ANom,
                       const QString& APathOriginalSurClient, TFluxSerialisable* AStream,
                       TNumero<TXiDocumentDeStage>& ANumeroCree) = 0;
    // Leaves the name out, as it does for attached documents; a replacement that also changes the
    // name takes a second call to ModifierNom.
    virtual void Modifier(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage,
                          const QString& APathOriginalSurClient, TFluxSerialisable* AStream) = 0;
    virtual void ModifierNom(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage, const QString& ANom) = 0;
    // Here too deletion exists only over an array, so a single document goes as an array of one
    // element.
    virtual Ref<IResultat> SupprimerTableau(
        const TTableauNumeros<TXiDocumentDeStage>& ATableauDocumentsDeStage,
        TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceDocumentDeStage, nullptr,
                         ORV_METHODE(Creer, "ANumeroStage", "ANom", "APathOriginalSurClient", "AStream",
                                     "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroDocumentDeStage", "APathOriginalSurClient", "AStream"),
                         ORV_METHODE(ModifierNom, "ANumeroDocumentDeStage", "ANom"),
                         ORV_METHODE(SupprimerTableau, "ATableauDocumentsDeStage", "AOption"));
struct IServiceDocumentDeStageServeur : virtual IInterface {
    ORV_INTERFACE_ID("{6158A47C-EF3C-488A-B370-076C7FCFC113}");
    static constexpr int32_t NombreMethodes = 1;
    // Same contract as RecupererDocumentJointClient: the bool is tested before the stream is used.
    virtual bool RecupererDocumentDeStageClient(TNumero<TXiDocumentDeStage> ANumeroDocumentDeStage,
                                                TFluxSerialisable*& AStream) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServiceDocumentDeStageServeur, nullptr,
                         ORV_METHODE(RecupererDocumentDeStageClient, "ANumeroDocumentDeStage",
                                     "out AStream"));
// Students' photos, each a JPEG file of the external files ("Photos"); the server side
// reads them back, one by one or for every student of a resource.
struct IServicePhoto : virtual IInterface {
    ORV_INTERFACE_ID("{000E7230-D1D8-4135-A2E9-CD4B254143DB}");
    static constexpr int32_t NombreMethodes = 4;
    // The number handed back is the photo's, not the student's. Changing, retouching or deleting
    // goes by photo number, while LirePhoto goes by student number, so a caller who does both has
    // to keep the two.
    virtual void Creer(TNumero<TXiEleve> ANumeroEleve, const QString& APathOriginalSurClient,
                       TFluxSerialisable* AStream, TNumero<TXiPhoto>& ANumeroCree) = 0;
    virtual void Modifier(TNumero<TXiPhoto> ANumeroPhoto, const QString& APathOriginalSurClient,
                          TFluxSerialisable* AStream) = 0;
    // Takes no path, unlike Modifier: a retouched picture is still the same original, so only its
    // content is passed. Use Modifier when the picture comes from another file.
    virtual void Retoucher(TNumero<TXiPhoto> ANumeroPhoto, TFluxSerialisable* AStream) = 0;
    virtual Ref<IResultat> SupprimerTableau(const TTableauNumeros<TXiPhoto>& ATableauPhoto,
                                            TypeOptionOperationTableau AOption) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServicePhoto, nullptr,
                         ORV_METHODE(Creer, "ANumeroEleve", "APathOriginalSurClient", "AStream",
                                     "out ANumeroCree"),
                         ORV_METHODE(Modifier, "ANumeroPhoto", "APathOriginalSurClient", "AStream"),
                         ORV_METHODE(Retoucher, "ANumeroPhoto", "AStream"),
                         ORV_METHODE(SupprimerTableau, "ATableauPhoto", "AOption"));
struct IServicePhotoServeur : virtual IInterface {
    ORV_INTERFACE_ID("{9F4CB6A0-A20A-423C-A8B3-844AEFA83390}");
    // Reading is by student or by resource, never by photo number, so these 4 methods can be used
    // without knowing which photo row belongs to whom.
    static constexpr int32_t NombreMethodes = 4;
    virtual void LirePhoto(TNumero<TXiEleve> ANumeroEleve, TFluxSerialisable*& AStream) = 0;
    // A single stream comes back for the whole group, however many students it has, so it cannot
    // be handled as one JPEG the way the stream of LirePhoto can.
    virtual void LireToutesPhotosEleveDeGroupe(TNumero<TXiRessource> ANumeroGroupe,
                                               TFluxSerialisable*& AStream) = 0;
    // A class and a group are both TNumero<TXiRessource>, so a group number passed here compiles.
    // The caller must know which of the two the number stands for and choose the method
    // accordingly.
    virtual void LireToutesPhotosEleveDeClasse(TNumero<TXiRessource> ANumeroClasse,
                                               TFluxSerialisable*& AStream) = 0;
    // The result holds booleans and no student numbers, so only the position ties an answer to a
    // student. For students 7, 9 and 12, an answer of true, false, true means that 7 and 12 have a
    // photo. Keep the input array unchanged, in its order, until the result has been read.
    virtual void FiltrerTableauRessourceAvecPhoto(const TTableauNumeros<TXiEleve>& ANumerosEleves,
                                                  TBooleanDynArray& AResultat) = 0;
};
ORV_INTERFACE_HORS_LIGNE(IServicePhotoServeur, nullptr, ORV_METHODE(LirePhoto, "ANumeroEleve", "out AStream"),
                         ORV_METHODE(LireToutesPhotosEleveDeGroupe, "ANumeroGroupe", "out AStream"),
                         ORV_METHODE(LireToutesPhotosEleveDeClasse, "ANumeroClasse", "out AStream"),
                         ORV_METHODE(FiltrerTableauRessourceAvecPhoto, "ANumerosEleves", "out AResultat"));

}  // namespace orv
