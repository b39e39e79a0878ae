#include "exchange/auto/ExportSQL.h"

#include <QHash>
#include <cerrno>

#include "exchange/files/ModeFichiersExport.h"
#include "exchange/formats/FormatsTexte.h"
#include "foundation/application/JournauxEvenements.h"
#include "foundation/application/VueModele.h"
#include "foundation/runtime/Chemins.h"
#include "foundation/runtime/Format.h"
#include "foundation/runtime/InformationApplication.h"
#include "model/parameters/ParametresModificationTraduction.h"
#include "model/parameters/ParametresTaches.h"
#include "model/schema/BaseXiOV.h"
#include "netforms/FormeDeclaree.h"
#include "netforms/NetBaseOV.h"
#include "platform/CodePage.h"
#include "platform/Fichiers.h"

namespace orv {

namespace {

constexpr const char16_t* cFinRequete = u";\r\n";
constexpr const char16_t* cSautLigne = u"\r\n";
const QString cSeparateurChamps = QStringLiteral(", ");
const QString cLigneVide = QStringLiteral(" ");
const QString cTirets = QStringLiteral("------------------------------------------");

// An item count past this adds a blank line.
constexpr int32_t cRequetesParLigneVide = 100;
// Held text past this size is written, in whole blocks of this size. The page cache
// takes a large write in large pages, which cost the kernel far less per byte than a
// write of a few pages does, and a write that starts and ends on a block fills whole
// ones: the script takes about a fifth less time than with writes of 128 KiB. The
// buffer still stays in the cache.
constexpr size_t cTailleEcriture = size_t(1) << 20;

bool EstMySQL(TypeFormatSpecifiqueSQL AFormat) {
    return AFormat == TypeFormatSpecifiqueSQL::FSSQL_MySQL;
}

QString NomChamp(const TStructureChamp* AChamp) {
    return AChamp ? AChamp->Nom() : QString();
}

template <class C>
QString ChampsJoints(const C& AContrainte) {
    QString r;
    for (int32_t i = 0; i < AContrainte.NombreChamps(); ++i) {
        if (i > 0) r += cSeparateurChamps;
        r += NomChamp(AContrainte.GetChamp(i));
    }
    return r;
}

QString VersionApplication() {
    const Ref<IInformationApplication> info = InformationApplication();
    return info ? info->LibelleVersionCourante(3, LibelleVersionSansNom, 0) : QString();
}

// The plan of a declared row: each declared column's field, of the type its filler takes;
// the plan writes the pairs it knows itself and hands the others to the filler.
std::unique_ptr<TPlanLigneSQL> PlanDeLigne(const TDescriptionSQLDeclaree& ALigne,
                                           const TStructureTable& ATable) {
    using V = TPlanLigneSQL::TypeValeur;
    const auto type = [](const forme::TColonneDeclaree& c) {
        using forme::RemplirValeur;
        if (c.Remplir == &RemplirValeur<uint32_t>) return V::Cardinal;
        if (c.Remplir == &RemplirValeur<int32_t>) return V::Integer;
        if (c.Remplir == &RemplirValeur<double>) return V::Double;
        if (c.Remplir == &RemplirValeur<bool>) return V::Booleen;
        if (c.Remplir == &RemplirValeur<QString>) return V::Chaine;
        if (c.Remplir == &RemplirValeur<TypeDomaine>) return V::Domaine;
        if (c.Remplir == &RemplirValeur<TypeEnsembleInteger>) return V::EnsembleInteger;
        return V::Autre;
    };
    auto plan = std::make_unique<TPlanLigneSQL>(ATable);
    for (const forme::TColonneDeclaree& c : ALigne.Colonnes) {
        // By exact name, the last column of the name, as the row filler's dictionary finds it.
        TStructureChamp* champ = nullptr;
        for (int32_t i = 0; i < ATable.NombreChamps(); ++i)
            if (ATable.GetChampDepuisIndex(i)->Nom() == QStringView(c.Nom))
                champ = ATable.GetChampDepuisIndex(i);
        if (champ) plan->Lire(champ, c.Decalage, type(c), c.Remplir, c.Texte, c.OctetsTexte);
    }
    return plan;
}

// The error the file system left, as the exception that ends the run.
[[noreturn]] void LeverEchecEcriture(const QString& AFichier, int AErreur) {
    throw Exception(AFichier + u" : "_qs + QString::fromLocal8Bit(strerror(AErreur)));
}

}  // namespace

// --- statements

QString TStructureTableSQL::GetSQLStructure(TypeActionSQL AAction) const {
    const bool mysql = EstMySQL(FormatSQL());
    QStringList requetes;
    switch (AAction) {
        case TypeActionSQL::AS_DropAlterFK:
            for (int32_t i = 0; i < NombreContraintesAlterFK(); ++i)
                requetes << Format(
                    mysql ? u"ALTER TABLE %s DROP FOREIGN KEY %s" : u"ALTER TABLE %s DROP CONSTRAINT %s",
                    {NomTable(), GetContrainteAlterFK(i)->Nom()});
            break;
        case TypeActionSQL::AS_Drop:
            requetes << Format(mysql ? u"DROP TABLE IF EXISTS %s" : u"DROP TABLE %s", {NomTable()});
            break;
        case TypeActionSQL::AS_CreateTable: {
            QString champs;
            for (int32_t i = 0; i < NombreChamps(); ++i) {
                const TStructureChamp* c = GetChampDepuisIndex(i);
                if (i > 0) champs += u',';
                champs += u"\r\n   "_qs + c->Nom() + u' ' + c->GetDeclaration();
            }
            QString cle;
            if (const TStructureContraintePK* pk = ContraintePK())
                cle = Format(u",\r\n   CONSTRAINT %s PRIMARY KEY (%s)", {pk->Nom(), ChampsJoints(*pk)});
            QString etrangeres;
            for (int32_t i = 0; i < NombreContraintesFK(); ++i) {
                const TStructureContrainteFK* fk = GetContrainteFK(i);
                etrangeres += Format(
                    u",\r\n   CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                    {fk->Nom(), NomChamp(fk->Champ()), fk->TableFK()->NomTable(), NomChamp(fk->ChampFK())});
            }
            // Every character a text of the base may hold, case and accents told apart as
            // latin1_general_cs did: latin1 refuses most of them in a strict mode.
            requetes << Format(mysql ? u"CREATE TABLE IF NOT EXISTS %s (%s%s%s) CHARACTER SET utf8mb4 "
                                       u"COLLATE utf8mb4_bin"
                                     : u"CREATE TABLE %s (%s%s%s)",
                               {NomTable(), champs, cle, etrangeres});
            break;
        }
        case TypeActionSQL::AS_CreateIndex:
            for (int32_t i = 0; i < NombreIndex(); ++i) {
                const TStructureIndex* x = GetIndex(i);
                requetes << Format(
                    u"CREATE %s INDEX %s ON %s (%s)",
                    {x->Unique() ? u"UNIQUE"_qs : QString(), x->Nom(), NomTable(), ChampsJoints(*x)});
            }
            break;
        case TypeActionSQL::AS_AlterFK:
            for (int32_t i = 0; i < NombreContraintesAlterFK(); ++i) {
                const TStructureContrainteFK* fk = GetContrainteAlterFK(i);
                requetes << Format(u"ALTER TABLE %s ADD CONSTRAINT %s FOREIGN KEY (%s) REFERENCES %s (%s)",
                                   {NomTable(), fk->Nom(), NomChamp(fk->Champ()), fk->TableFK()->NomTable(),
                                    NomChamp(fk->ChampFK())});
            }
            break;
    }
    return requetes.join(QStringView(cFinRequete));
}

QString TStructureTableSQL::GetSQLDonnees() const {
    std::u16string r;
    AjouterSQLDonnees(r);
    return QString::fromStdU16String(r);
}

void TStructureTableSQL::AjouterSQLDonnees(std::u16string& ATexte) const {
    // The names are the same for every row: the statement's head is made once.
    if (FEnteteInsert.empty()) FEnteteInsert = EnteteInsert().toStdU16String();
    ATexte += FEnteteInsert;
    for (int32_t i = 0; i < NombreChamps(); ++i) {
        if (i > 0) ATexte += u", ";
        GetChampDepuisIndex(i)->AjouterValeur(ATexte);
    }
    ATexte += u')';
}

// --- the script

struct TExportSQL::TTableDecrite {
    TNetXi* Table;
    TNetXiOV* OV;              // the planning form's own description, or
    IGestionStructure* Autre;  // the interface another form offers
    std::unique_ptr<TStructureTableSQL> Structure;
    TDictionnaireStructureChamp Champs;
    std::unique_ptr<TPlanLigneSQL> Plan;  // rows written straight from the net record, UTF-8 only

    bool Declarer(const TypeStructuresTables& AStructures, TStructureTable& ATable) const {
        return OV ? OV->DeclarerStructureSQL(AStructures, ATable)
                  : Autre->DeclarerStructureSQL(AStructures, ATable);
    }
    void Remplir(const void* ANet) {
        Champs.DebutLigne();
        if (OV)
            OV->RemplirLigneSQL(Champs, ANet);
        else
            Autre->RemplirLigneSQL(Champs, ANet);
    }
};

struct TExportSQL::TBlocDecrit {
    IGestionStructureParam* Bloc;
    std::unique_ptr<TStructureTableSQL> Structure;
    TDictionnaireStructureChamp Champs;
};

TExportSQL::TExportSQL(TNetBaseOV* ANetBase, const QString& AFichierExport, TypeFormatSpecifiqueSQL AFormat,
                       TypeEncodageFichier AEncodage)
    : FNetBase(ANetBase),
      FFichierExport(AFichierExport),
      FFormatSQL(AFormat),
      FEncoding(EncodageDeFichier(AEncodage)),
      FUtf8(FEncoding == TEncoding::UTF8()) {}

TExportSQL::~TExportSQL() {
    if (FFichier >= 0) platform::SystemeFichiers::Courant().Fermer(FFichier);
}

bool TExportSQL::Executer() {
    if (!FNetBase || !FNetBase->BaseXiOV()) return false;
    platform::SystemeFichiers& fs = platform::SystemeFichiers::Courant();
    FSql.clear();
    FOctets.clear();
    FOctets.Reserver(cTailleEcriture + cTailleEcriture / 4);
    FNbRequetes = 0;
    FTables.clear();
    FBlocs.clear();
    FCodesSansColonne.clear();
    FTextesCoupes.clear();
    try {
        int erreur = 0;
        FFichier = fs.Creer(FFichierExport, cModeFichiersExport, erreur);
        if (FFichier < 0) LeverEchecEcriture(FFichierExport, erreur);
        // UTF-8's preamble goes with the text, so that every write starts at a multiple of
        // the write size in the file.
        const QByteArray preambule = FEncoding->GetPreamble();
        if (FUtf8)
            FOctets.Ajouter(std::string_view(preambule.constData(), size_t(preambule.size())));
        else if (fs.Ecrire(FFichier, preambule.constData(), preambule.size()) != preambule.size())
            LeverEchecEcriture(FFichierExport, errno);
        Declarer();
        EcrireEntete();
        EcrireStructure();
        EcrireContenu();
        NoterTextesCoupes();
        if (FNbRequetes > 0) FSql += cSautLigne;  // the last items' blank line
        Garder();
        Ecrire(true);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        // The run answers false and its journal entry says so; what was written stays.
        if (FFichier >= 0) fs.Fermer(std::exchange(FFichier, -1));
        return false;
    }
    return fs.Fermer(std::exchange(FFichier, -1));
}

void TExportSQL::Declarer() {
    TBaseXiOV* base = FNetBase->BaseXiOV();
    // Each table finds the tables declared before it under their record table's class.
    TypeStructuresTables structures;
    for (int32_t i = 0; i < FNetBase->NombreNetTables(); ++i) {
        TNetXi* t = FNetBase->GetNetTableParNum(i);
        TTableDecrite d{t,      dynamic_cast<TNetXiOV*>(t), dynamic_cast<IGestionStructure*>(t), nullptr, {},
                        nullptr};
        if (!t->Table() || (!d.OV && !d.Autre)) continue;
        d.Structure = std::make_unique<TStructureTableSQL>(FFormatSQL);
        if (!d.Declarer(structures, *d.Structure)) continue;
        structures.insert(t->Table()->ClassName(), d.Structure.get());
        FTables.push_back(std::move(d));
    }
    // A reference to a table declared later (or to the table itself) could not be a key of
    // the table's creation: declared again with every table known, such a key is added once
    // all tables exist, and dropped first by a script run again.
    for (TTableDecrite& d : FTables) {
        TStructureTableSQL complete(FFormatSQL);
        d.Declarer(structures, complete);
        for (int32_t k = 0; k < complete.NombreContraintesFK(); ++k) {
            const TStructureContrainteFK* fk = complete.GetContrainteFK(k);
            bool dejaDeclaree = false;
            for (int32_t j = 0; j < d.Structure->NombreContraintesFK() && !dejaDeclaree; ++j)
                dejaDeclaree = d.Structure->GetContrainteFK(j)->Nom() == fk->Nom();
            TStructureChamp* champ =
                fk->Champ() ? d.Structure->GetChampDepuisNom(fk->Champ()->Nom()) : nullptr;
            if (dejaDeclaree || !champ) continue;
            d.Structure->AjouterContrainteAlterFK(
                std::make_unique<TStructureContrainteFK>(fk->Nom(), fk->ChampFK(), fk->TableFK(), champ));
        }
        d.Champs.AjouterColonnes(*d.Structure);
        if (FUtf8 && d.OV)
            if (const TDescriptionSQLDeclaree* ligne = d.OV->LigneSQLDeclaree())
                d.Plan = PlanDeLigne(*ligne, *d.Structure);
    }
    for (int32_t i = 0; i < base->NombreParametresBase(); ++i) {
        TParametresBase* b = base->GetParametresBaseFromIndex(i);
        auto* gestion = dynamic_cast<IGestionStructureParam*>(b);
        if (!gestion) continue;
        TBlocDecrit d{gestion, std::make_unique<TStructureTableSQL>(FFormatSQL), {}};
        if (!gestion->DeclarerStructureSQL(structures, *d.Structure)) continue;
        structures.insert(b->GetClass().NomClasse(), d.Structure.get());
        d.Champs.AjouterColonnes(*d.Structure);
        // Codes that cannot name a column are told rather than dropped unseen.
        if (auto* traduction = dynamic_cast<TParametresModificationTraduction*>(b)) {
            const QStringList codes = traduction->CodesSansColonneSQL();
            if (!codes.isEmpty()) FCodesSansColonne.push_back({d.Structure->NomTable(), codes});
        }
        FBlocs.push_back(std::move(d));
    }
}

void TExportSQL::EcrireEntete() {
    AjouterCommentaire(u" Version : "_qs + VersionApplication() + u' ');
    switch (FFormatSQL) {
        case TypeFormatSpecifiqueSQL::FSSQL_MySQL:
            AjouterCommentaire(u" Script  : MySQL "_qs);
            break;
        case TypeFormatSpecifiqueSQL::FSSQL_Oracle:
            AjouterCommentaire(u" Script  : ORACLE "_qs);
            break;
        case TypeFormatSpecifiqueSQL::FSSQL_Aucun:
            AjouterCommentaire(u" Script  : Générique "_qs);
            break;
    }
    AjouterLigne(cLigneVide);
    if (FFormatSQL == TypeFormatSpecifiqueSQL::FSSQL_Oracle) {
        AjouterLigne(u"WHENEVER SQLERROR CONTINUE;"_qs);
        AjouterLigne(cLigneVide);
    }
    AjouterCommentaire(cTirets);
    AjouterCommentaire(u"--- Structure des tables Orvelane ---"_qs);
    AjouterCommentaire(cTirets);
    AjouterLigne(cLigneVide);
}

void TExportSQL::EcrireStructure() {
    const auto ecrire = [this](const TStructureTableSQL& AStructure, TypeActionSQL AAction) {
        if (AStructure.NomTable().isEmpty()) return;
        const QString texte = AStructure.GetSQLStructure(AAction);
        if (!texte.isEmpty()) AjouterRequete(texte);
    };
    for (const TypeActionSQL action :
         {TypeActionSQL::AS_DropAlterFK, TypeActionSQL::AS_Drop, TypeActionSQL::AS_CreateTable,
          TypeActionSQL::AS_CreateIndex, TypeActionSQL::AS_AlterFK}) {
        // Dropped in the reverse order of creation: a table goes before those it refers to.
        if (action == TypeActionSQL::AS_Drop)
            for (auto d = FTables.rbegin(); d != FTables.rend(); ++d) ecrire(*d->Structure, action);
        else
            for (const TTableDecrite& d : FTables) ecrire(*d.Structure, action);
        AjouterLigne(cLigneVide);
        for (const TBlocDecrit& b : FBlocs) ecrire(*b.Structure, action);
        AjouterLigne(cLigneVide);
    }
}

void TExportSQL::EcrireContenu() {
    AjouterCommentaire(cTirets);
    AjouterCommentaire(u"---  Contenu des tables Orvelane  ---"_qs);
    AjouterCommentaire(cTirets);
    AjouterLigne(cLigneVide);
    // Every row's references to other tables are written as idents: those tables' idents
    // are read once each, not from each referenced article.
    TPorteeIdentsParNumero idents;
    for (TTableDecrite& d : FTables) {
        if (auto* commune = dynamic_cast<TNetXiCommunProduits*>(d.Table))
            commune->AvecRecordNet([&](const TypeDesc&, void* ANet) { EcrireLignes(d, *commune, ANet); });
        AjouterLigne(cLigneVide);
    }
    for (TBlocDecrit& b : FBlocs) {
        const int32_t lignes = b.Bloc->NombreLignesSQL();
        for (int32_t i = 1; i <= lignes; ++i) {
            b.Champs.DebutLigne();
            b.Bloc->RemplirLigneSQL(b.Champs, i);
            AjouterDonnees(*b.Structure);
        }
    }
    AjouterLigne(cLigneVide);
}

// Each article converted as the base's write converts it, straight into the typed net
// record the row filler reads.
void TExportSQL::EcrireLignes(TTableDecrite& ATable, TNetXiCommunProduits& AForme, void* ANet) {
    for (const uint32_t n : ATable.Table->Table()->Numeros()) {
        if (!AForme.ExporterRecordNet(n, ANet)) continue;
        if (ATable.Plan) {
            ATable.Plan->Ajouter(FOctets, ANet);
            FOctets.Ajouter(";\r\n");
            Compter();
            continue;
        }
        ATable.Remplir(ANet);
        AjouterDonnees(*ATable.Structure);
    }
}

void TExportSQL::NoterTextesCoupes() {
    const auto noter = [this](const TStructureTableSQL& AStructure) {
        for (int32_t i = 0; i < AStructure.NombreChamps(); ++i)
            if (const auto* c = dynamic_cast<const TStructureChampChaine*>(AStructure.GetChampDepuisIndex(i));
                c && c->Coupes() > 0)
                FTextesCoupes.push_back({AStructure.NomTable(), c->Nom(), c->Taille(), c->Coupes()});
    };
    for (const TTableDecrite& d : FTables) noter(*d.Structure);
    for (const TBlocDecrit& b : FBlocs) noter(*b.Structure);
}

void TExportSQL::AjouterRequete(const QString& ATexte) {
    AjouterTexte(FSql, ATexte);
    FSql += cFinRequete;
    Compter();
}

void TExportSQL::AjouterDonnees(const TStructureTableSQL& AStructure) {
    AStructure.AjouterSQLDonnees(FSql);
    FSql += cFinRequete;
    Compter();
}

void TExportSQL::AjouterCommentaire(const QString& ATexte) {
    FSql += u"/*";
    AjouterTexte(FSql, ATexte);
    FSql += u"*/\r\n";
    Compter();
}

void TExportSQL::AjouterLigne(const QString& ATexte) {
    AjouterTexte(FSql, ATexte);
    FSql += cSautLigne;
    Compter();
}

void TExportSQL::Compter() {
    if (++FNbRequetes > cRequetesParLigneVide) {
        FSql += cSautLigne;
        FNbRequetes = 0;
    }
    Garder();
    if (FOctets.size() >= cTailleEcriture || FSql.size() * 2 >= cTailleEcriture) Ecrire(false);
}

void TExportSQL::Garder() {
    if (!FUtf8 || FSql.empty()) return;  // a planned row went to the bytes already
    AjouterTexte(FOctets, FSql);
    FSql.clear();
}

void TExportSQL::Ecrire(bool ALaFin) {
    const auto ecrire = [this](const char* AOctets, qsizetype ATaille) {
        if (platform::SystemeFichiers::Courant().Ecrire(FFichier, AOctets, ATaille) != ATaille)
            LeverEchecEcriture(FFichierExport, errno);
    };
    if (!FUtf8) {
        if (FSql.empty()) return;
        const QByteArray octets = FEncoding->GetBytes(FSql);
        ecrire(octets.constData(), octets.size());
        FSql.clear();
        return;
    }
    // Whole blocks of the write size until the end, the rest kept for the next write: each
    // write then lands on whole large pages of the page cache.
    const size_t taille = ALaFin ? FOctets.size() : FOctets.size() / cTailleEcriture * cTailleEcriture;
    if (taille == 0) return;
    ecrire(FOctets.data(), qsizetype(taille));
    FOctets.Retirer(taille);
}

// --- the scheduled run

TExportSQLAutomatiqueOV::TExportSQLAutomatiqueOV(TypeNetBase ANetBase) : FNetBase(std::move(ANetBase)) {}

void TExportSQLAutomatiqueOV::ExporterSQLAutomatique(TypeFrequenceImportExport ADeclencheur) {
    QString detail;
    const bool succes = Executer(ADeclencheur, detail);
    if (const Ref<IJournauxEvenements> journaux = GetJournauxEvenements()) {
        QString texte = LoadResString(succes ? ExportSQL_RS_Succes : ExportSQL_RS_Echec);
        if (!detail.isEmpty()) texte += u"\r\n"_qs + detail;
        journaux->AjouterEvenement(u"Export"_qs, LoadResString(succes ? PrioriteInfo : PrioriteErreur),
                                   LoadResString(ExportSQL_RS_Titre), texte, 1);
    }
}

bool TExportSQLAutomatiqueOV::Executer(TypeFrequenceImportExport ADeclencheur, QString& ADetail) {
    using F = TypeFrequenceImportExport;
    TNetBaseOV* net = FNetBase ? FNetBase() : nullptr;
    TBaseXiOV* base = net ? net->BaseXiOV() : nullptr;
    if (!base) return false;
    TParametresTaches* taches = base->ObjetRequis<TParametresTaches>();
    const TParametresExportAutoSQL& p = taches->ExportAutoSQL();
    if (!p.Actif || p.Frequence != ADeclencheur ||
        (p.Frequence != F::FE_HeureFixe && p.Frequence != F::FE_IntervalleRegulier))
        return false;
    // Checked again at run time: the settings may come from a client, and the folder may
    // have gone since it was set.
    const QString repertoire = taches->RepertoireConfine(p.Repertoire);
    if (repertoire.isEmpty() || !TDirectory::Exists(repertoire)) return false;
    const QString fichier = taches->FichierConfine(repertoire, p.NomFichier);
    if (fichier.isEmpty()) return false;
    TExportSQL exportation(net, fichier, p.Format, p.Encodage);
    bool ecrit = false;
    VueModele().Patienter(LoadResString(ExportSQL_RS_Attente),
                          [&](IProgression&) { ecrit = exportation.Executer(); });
    const auto ajouter = [&ADetail](const QString& ATexte) {
        ADetail += (ADetail.isEmpty() ? QString() : u"\r\n"_qs) + ATexte;
    };
    for (const TExportSQL::TCodesSansColonne& c : exportation.CodesSansColonne())
        ajouter(Format(LoadResString(ExportSQL_RS_CodesSansColonne), {c.Table, c.Codes.join(u", "_qs)}));
    for (const TExportSQL::TTextesCoupes& c : exportation.TextesCoupes())
        ajouter(Format(LoadResString(ExportSQL_RS_TextesCoupes), {c.Colonne, c.Table, c.Largeur, c.Nombre}));
    return ecrit;
}

}  // namespace orv
