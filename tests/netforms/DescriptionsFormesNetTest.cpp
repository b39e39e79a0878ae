// What every net form of the planning declares, in one text kept beside this file: for each
// table of a net base at the current version, its form's class, what its read consults,
// its SQL table and the SQL row it fills from a net record whose every field holds a value
// of its own. A form rewritten in another way must leave that text as it was.
// ORV_GOLDENS=ecrire writes the text anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "foundation/types/TypeDomaine.h"
#include "load/DeclarationLecture.h"
#include "model/schema/SchemaBaseXiOV.h"
#include "model/sql/GestionStructure.h"
#include "model/sql/StructureTable.h"
#include "netforms/FormesNetPlanning.h"
#include "support/BancFormesNet.h"

#ifndef ORV_REFERENCES_FORMES_NET
#error "ORV_REFERENCES_FORMES_NET: the folder of the reference texts"
#endif

using namespace orv;

namespace {

// The newest version a form is picked by: every table takes its current form.
const TypeVersion cVersionFormesCourantes{10, 0, 2};

// Fills a value through its descriptor alone, each leaf from a counter, so that every
// field of a record holds its own value: integers the counter, texts "s" and the counter,
// reals the counter and a half, Booleans in turn, enumerations and ordinals of narrow
// range the counter within their range, sets their first member and one more, short
// strings their text cut to their width, dynamic arrays two elements. What it cannot fill
// is named in NonRemplis.
class TRemplisseurNet {
public:
    void Remplir(const TypeDesc& AType, void* AValeur) {
        switch (AType.Kind) {
            case TTypeKind::tkInteger:
            case TTypeKind::tkChar:
            case TTypeKind::tkWChar:
            case TTypeKind::tkInt64:
                AType.EcrireOrdinal(AValeur, DansBornes(AType, ++FCompteur));
                return;
            case TTypeKind::tkEnumeration:
                if (AType.Nom == u"Boolean"_qs) {
                    FBooleen = !FBooleen;
                    AType.EcrireOrdinal(AValeur, FBooleen ? 1 : 0);
                } else {
                    AType.EcrireOrdinal(AValeur, DansBornes(AType, ++FCompteur));
                }
                return;
            case TTypeKind::tkFloat:
                RemplirReel(AType, AValeur);
                return;
            case TTypeKind::tkUString:
                *static_cast<QString*>(AValeur) = u"s"_qs + QString::number(++FCompteur);
                return;
            case TTypeKind::tkSet: {
                std::vector<uint8_t> octets(size_t(AType.TailleEnsemble()), 0);
                const int64_t etendue = AType.MaxValue - AType.MinValue + 1;
                for (const int64_t e : {AType.MinValue, AType.MinValue + ++FCompteur % etendue})
                    octets[size_t(e / 8 - AType.MinValue / 8)] |= uint8_t(1u << (e % 8));
                AType.EcrireOctetsEnsemble(AValeur, octets.data());
                return;
            }
            case TTypeKind::tkRecord:
                RemplirRecord(AType, AValeur);
                return;
            case TTypeKind::tkArray:
                for (int64_t i = 0; i < AType.NombreElements; ++i)
                    Remplir(*AType.TypeElement(), AType.AccesElement(AValeur, i));
                return;
            case TTypeKind::tkDynArray:
                AType.Redimensionner(AValeur, 2);
                for (int64_t i = 0; i < 2; ++i) Remplir(*AType.TypeElement(), AType.AccesElement(AValeur, i));
                return;
            default:
                NonRemplis << AType.Nom;
                return;
        }
    }

    QStringList NonRemplis;

private:
    // AValeur, or within the type's bounds when it is outside them.
    static int64_t DansBornes(const TypeDesc& AType, int64_t AValeur) {
        if (AType.MaxValue < AType.MinValue) return AValeur;  // 64-bit unsigned: every counter fits
        if (AValeur >= AType.MinValue && AValeur <= AType.MaxValue) return AValeur;
        return AType.MinValue + AValeur % (AType.MaxValue - AType.MinValue + 1);
    }
    void RemplirReel(const TypeDesc& AType, void* AValeur) {
        const double v = double(++FCompteur) + 0.5;
        switch (AType.FloatType) {
            case TFloatType::ftSingle:
                *static_cast<float*>(AValeur) = float(v);
                return;
            case TFloatType::ftDouble:
                *static_cast<double*>(AValeur) = v;
                return;
            case TFloatType::ftExtended:
                *static_cast<Extended*>(AValeur) = v;
                return;
            case TFloatType::ftCurr:
                *static_cast<Currency*>(AValeur) = Currency{int64_t(v * 10000)};
                return;
            case TFloatType::ftComp:
                *static_cast<Comp*>(AValeur) = Comp{FCompteur};
                return;
        }
    }
    void RemplirRecord(const TypeDesc& AType, void* AValeur) {
        // A short string: its length, then its characters, both described.
        if (AType.Nom.startsWith(u"TypeChaineCourte"_qs) && AType.Champs.size() == 2) {
            const TypeDesc& caracteres = *AType.Champs[1].TypeChamp();
            const QString texte =
                (u"s"_qs + QString::number(++FCompteur)).left(int(caracteres.NombreElements));
            const TypeDesc& longueur = *AType.Champs[0].TypeChamp();
            longueur.EcrireOrdinal(AType.Champs[0].Dans(AValeur), texte.size());
            const TypeDesc& caractere = *caracteres.TypeElement();
            for (qsizetype i = 0; i < texte.size(); ++i)
                caractere.EcrireOrdinal(caracteres.AccesElement(AType.Champs[1].Dans(AValeur), i),
                                        texte[i].unicode());
            return;
        }
        if (AType.Nom == u"TypeDomaine"_qs && AType.Champs.empty()) {
            const int64_t semaine = 1 + ++FCompteur % 52;
            *static_cast<TypeDomaine*>(AValeur) =
                TypeDomaine::DepuisImage(int64_t(2) | int64_t(1) << semaine);
            return;
        }
        if (AType.Champs.empty()) {
            NonRemplis << AType.Nom;
            return;
        }
        for (const TChampDesc& c : AType.Champs) Remplir(*c.TypeChamp(), c.Dans(AValeur));
    }

    int64_t FCompteur = 0;
    bool FBooleen = false;
};

class DescriptionsFormesNet : public test::TBancFormesNet {
protected:
    void SetUp() override {
        DeclarerFormesNetPlanning();
        CreerBase();
        Ouvrir(cVersionFormesCourantes);
    }
    void TearDown() override {
        NetBase.reset();
        // The other tests declare the few forms they use.
        for (const TLigneNetBaseOV& l : TNetBaseOV::Lignes())
            RetirerFormeNetTableOV(QString::fromUtf16(l.Tag));
    }

    // The class names of the base's tables and blocks by their address, as a declaration
    // of a read holds them.
    std::map<const void*, QString> NomsConsultables() const {
        std::map<const void*, QString> noms;
        for (int32_t i = 0; i < Base->NombreTables(); ++i) {
            TXiClientServeur_* t = Base->GetTableFromIndex(i);
            noms[t] = t->ClassName();
        }
        for (int32_t i = 0; i < Base->NombreParametresBase(); ++i) {
            TParametresBase* b = Base->GetParametresBaseFromIndex(i);
            noms[b] = b->GetClass().NomClasse();
        }
        return noms;
    }

    static QString TexteNoms(const std::vector<const void*>& AObjets,
                             const std::map<const void*, QString>& ANoms) {
        QStringList l;
        for (const void* o : AObjets) {
            const auto n = ANoms.find(o);
            l << (n == ANoms.end() ? u"(inconnu)"_qs : n->second);
        }
        l.sort();
        return l.isEmpty() ? u"(aucun)"_qs : l.join(u", "_qs);
    }

    static void EcrireCle(QString& ATexte, const char16_t* AGenre, const TStructureContrainteFK& ACle) {
        ATexte += u"    "_qs + QString::fromUtf16(AGenre) + u' ' + ACle.Nom() + u": "_qs +
                  (ACle.Champ() ? ACle.Champ()->Nom() : u"(absente)"_qs) + u" -> "_qs +
                  (ACle.TableFK() ? ACle.TableFK()->NomTable() : u"(absente)"_qs) + u'.' +
                  (ACle.ChampFK() ? ACle.ChampFK()->Nom() : u"(absente)"_qs) + u'\n';
    }

    static void EcrireStructure(QString& ATexte, const TStructureTable& ATable) {
        ATexte += u"  sql: "_qs + ATable.NomTable() + u'\n';
        for (int32_t i = 0; i < ATable.NombreChamps(); ++i) {
            const TStructureChamp& c = *ATable.GetChampDepuisIndex(i);
            ATexte += u"    colonne "_qs + c.Nom() + u": "_qs + c.GetDeclaration() +
                      (c.NullInterdit() ? u" [non nul]"_qs : QString()) + u'\n';
        }
        if (const TStructureContraintePK* pk = ATable.ContraintePK()) {
            QStringList l;
            for (int32_t k = 0; k < pk->NombreChamps(); ++k)
                l << (pk->GetChamp(k) ? pk->GetChamp(k)->Nom() : u"(absente)"_qs);
            ATexte += u"    cle primaire "_qs + pk->Nom() + u": "_qs + l.join(u", "_qs) + u'\n';
        }
        for (int32_t i = 0; i < ATable.NombreContraintesFK(); ++i)
            EcrireCle(ATexte, u"cle etrangere", *ATable.GetContrainteFK(i));
        for (int32_t i = 0; i < ATable.NombreContraintesAlterFK(); ++i)
            EcrireCle(ATexte, u"cle etrangere ajoutee", *ATable.GetContrainteAlterFK(i));
        for (int32_t i = 0; i < ATable.NombreIndex(); ++i) {
            const TStructureIndex& x = *ATable.GetIndex(i);
            QStringList l;
            for (int32_t k = 0; k < x.NombreChamps(); ++k)
                l << (x.GetChamp(k) ? x.GetChamp(k)->Nom() : u"(absente)"_qs);
            ATexte += u"    index "_qs + x.Nom() + (x.Unique() ? u" unique"_qs : QString()) + u": "_qs +
                      l.join(u", "_qs) + u'\n';
        }
    }

    // The SQL side of a table's form: a planning form's own, else the interface another
    // form may offer; neither for a form without an SQL table.
    struct TFormeSQL {
        TNetXiOV* OV;
        IGestionStructure* Gestion;
        explicit operator bool() const { return OV || Gestion; }
        bool Declarer(const TypeStructuresTables& AStructures, TStructureTable& ATable) const {
            return OV ? OV->DeclarerStructureSQL(AStructures, ATable)
                      : Gestion->DeclarerStructureSQL(AStructures, ATable);
        }
        void Remplir(TDictionnaireStructureChamp& AChamps, const void* ANet) const {
            if (OV)
                OV->RemplirLigneSQL(AChamps, ANet);
            else
                Gestion->RemplirLigneSQL(AChamps, ANet);
        }
    };
    static TFormeSQL FormeSQL(TNetXi* ATable) {
        return {dynamic_cast<TNetXiOV*>(ATable), dynamic_cast<IGestionStructure*>(ATable)};
    }

    // The whole text, the tables by tag.
    QString Decrire() {
        std::vector<TNetXi*> tables;
        for (int32_t i = 0; i < NetBase->NombreNetTables(); ++i)
            tables.push_back(NetBase->GetNetTableParNum(i));
        std::sort(tables.begin(), tables.end(), [](TNetXi* a, TNetXi* b) { return a->Nom() < b->Nom(); });

        // First each table's SQL table alone, under its record table's class name, which the
        // foreign keys name (GestionStructure.h). A record table without one stands there as
        // an IDENT alone, named <its class>, so that every foreign key a form declares shows,
        // those the export leaves out for want of the other table included. The foreign keys
        // that name their table by its SQL name instead are found through a second map that
        // holds both.
        std::vector<std::unique_ptr<TStructureTable>> seules;
        TypeStructuresTables parClasse, parClasseEtNom;
        for (TNetXi* t : tables) {
            const TFormeSQL forme = FormeSQL(t);
            if (!forme || !t->Table()) continue;
            auto s = std::make_unique<TStructureTable>(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
            if (!forme.Declarer({}, *s)) continue;
            parClasse.insert(t->Table()->ClassName(), s.get());
            parClasseEtNom.insert(t->Table()->ClassName(), s.get());
            parClasseEtNom.insert(s->NomTable(), s.get());
            seules.push_back(std::move(s));
        }
        for (int32_t i = 0; i < Base->NombreTables(); ++i) {
            const QString classe = Base->GetTableFromIndex(i)->ClassName();
            if (parClasse.contains(classe)) continue;
            auto s = std::make_unique<TStructureTable>(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
            s->SetNomTable(u'<' + classe + u'>');
            s->AjouterChamp<TStructureChampCardinal>(u"IDENT"_qs);
            parClasse.insert(classe, s.get());
            parClasseEtNom.insert(classe, s.get());
            seules.push_back(std::move(s));
        }

        const std::map<const void*, QString> noms = NomsConsultables();
        QString texte;
        for (TNetXi* t : tables) {
            texte += u"== "_qs + t->Nom() + u'\n';
            texte += u"  forme: "_qs + t->ClassName() + u'\n';
            texte += u"  table: "_qs + (t->Table() ? t->Table()->ClassName() : u"(aucune)"_qs) + u'\n';
            QString recordNet = u"(aucun)"_qs;
            if (auto* commune = dynamic_cast<TNetXiCommunProduits*>(t))
                commune->AvecRecordNet([&](const TypeDesc& AType, void*) {
                    recordNet = AType.Nom + u" ("_qs + QString::number(AType.Taille32) + u" octets)"_qs;
                });
            texte += u"  record net: "_qs + recordNet + u'\n';

            TDeclarationLecture lecture;
            const bool declaree = TAccesLectureDonnee::Declaration(t, lecture);
            texte += u"  lecture declaree: "_qs + (declaree ? u"oui"_qs : u"non"_qs) + u'\n';
            if (declaree) {
                texte += u"    tables: "_qs + TexteNoms(lecture.Tables, noms) + u'\n';
                texte += u"    blocs: "_qs + TexteNoms(lecture.Blocs, noms) + u'\n';
            }

            const TFormeSQL forme = FormeSQL(t);
            if (!forme) {
                texte += u"  sql: (aucune description)\n"_qs;
                continue;
            }
            TStructureTable sql(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
            if (!forme.Declarer(parClasse, sql)) {
                texte += u"  sql: non\n"_qs;
                continue;
            }
            if (!forme.OV) texte += u"  sql par IGestionStructure\n"_qs;
            EcrireStructure(texte, sql);
            TStructureTable parNom(TypeFormatSpecifiqueSQL::FSSQL_Aucun);
            forme.Declarer(parClasseEtNom, parNom);
            QStringList clesParClasse;
            for (int32_t i = 0; i < sql.NombreContraintesFK(); ++i)
                clesParClasse << sql.GetContrainteFK(i)->Nom();
            for (int32_t i = 0; i < parNom.NombreContraintesFK(); ++i)
                if (!clesParClasse.contains(parNom.GetContrainteFK(i)->Nom()))
                    EcrireCle(texte, u"cle etrangere par nom sql", *parNom.GetContrainteFK(i));

            TDictionnaireStructureChamp champs;
            champs.AjouterColonnes(sql);
            TRemplisseurNet remplisseur;
            auto* commune = dynamic_cast<TNetXiCommunProduits*>(t);
            const bool rempli = commune && commune->AvecRecordNet([&](const TypeDesc& AType, void* ANet) {
                remplisseur.Remplir(AType, ANet);
                forme.Remplir(champs, ANet);
            });
            if (!rempli) {
                texte += u"  ligne: (pas de record net)\n"_qs;
                continue;
            }
            texte += u"  ligne:\n"_qs;
            if (!remplisseur.NonRemplis.isEmpty())
                texte += u"    non rempli: "_qs + remplisseur.NonRemplis.join(u", "_qs) + u'\n';
            for (int32_t i = 0; i < sql.NombreChamps(); ++i) {
                const TStructureChamp& c = *sql.GetChampDepuisIndex(i);
                texte += u"    "_qs + c.Nom() + u" = "_qs + c.GetValeur() + u'\n';
            }
        }
        return texte;
    }
};

// A unified hunk around the first lines that differ: up to 3 lines of context before, then
// the differing lines of each side, at most 40 of each.
std::string DifferenceTextes(const QString& AReference, const QString& ATexte) {
    const QStringList a = AReference.split(u'\n'), b = ATexte.split(u'\n');
    qsizetype debut = 0;
    while (debut < a.size() && debut < b.size() && a[debut] == b[debut]) ++debut;
    qsizetype finA = a.size(), finB = b.size();
    while (finA > debut && finB > debut && a[finA - 1] == b[finB - 1]) --finA, --finB;
    const qsizetype contexte = std::max<qsizetype>(0, debut - 3);
    const qsizetype nA = std::min<qsizetype>(finA, debut + 40), nB = std::min<qsizetype>(finB, debut + 40);
    std::string r = "--- reference\n+++ this tree\n@@ -" + std::to_string(contexte + 1) + "," +
                    std::to_string(nA - contexte) + " +" + std::to_string(contexte + 1) + "," +
                    std::to_string(nB - contexte) + " @@\n";
    for (qsizetype i = contexte; i < debut; ++i) r += " " + a[i].toStdString() + "\n";
    for (qsizetype i = debut; i < nA; ++i) r += "-" + a[i].toStdString() + "\n";
    if (nA < finA) r += "-... (" + std::to_string(finA - nA) + " more)\n";
    for (qsizetype i = debut; i < nB; ++i) r += "+" + b[i].toStdString() + "\n";
    if (nB < finB) r += "+... (" + std::to_string(finB - nB) + " more)\n";
    return r;
}

TEST_F(DescriptionsFormesNet, EveryFormDeclaresWhatTheReferenceTextHolds) {
    const QString texte = Decrire();
    // Every table of the file order that this version holds has its form.
    EXPECT_GT(NetBase->NombreNetTables(), 90);
    EXPECT_FALSE(texte.contains(u"(inconnu)"_qs));
    EXPECT_FALSE(texte.contains(u"non rempli"_qs));

    const QString chemin = QStringLiteral(ORV_REFERENCES_FORMES_NET) + u"/formes-net.txt"_qs;
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QDir().mkpath(QStringLiteral(ORV_REFERENCES_FORMES_NET));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(texte.toUtf8());
        return;
    }
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "no reference " << chemin.toStdString() << " (ORV_GOLDENS=ecrire writes it)";
    const QString reference = QString::fromUtf8(f.readAll());
    if (reference != texte) {
        QFile sortie(QDir::current().filePath(u"formes-net-echec.txt"_qs));
        if (sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) sortie.write(texte.toUtf8());
        ADD_FAILURE() << "the net forms no longer declare what " << chemin.toStdString()
                      << " holds (this tree's text: " << sortie.fileName().toStdString()
                      << "; ORV_GOLDENS=ecrire rewrites the reference)\n"
                      << DifferenceTextes(reference, texte);
    }
}

// What each table of the planning is made with (its row's inputs, by name), kept beside
// this file: the inputs follow from the references its record declares, and a declaration
// rewritten must leave them as they were. ORV_GOLDENS=ecrire writes the text anew.
TEST(SchemaPlanningReferences, EveryTableIsMadeWithWhatTheReferenceTextHolds) {
    const TSchemaBaseXiOV& schema = TSchemaBaseXiOV::Planning();
    QString texte;
    int lignes = 0;
    for (const TEntreeOrdreBaseXiOV& e : TOrdreBaseXiOV::Planning().Tables) {
        const TLigneSchemaBaseXiOV* ligne = schema.Ligne(e.Nom);
        if (!ligne) continue;
        ++lignes;
        QStringList entrees = ligne->Entrees;
        EXPECT_EQ(entrees.removeDuplicates(), 0) << e.Nom.toStdString();
        entrees.sort();
        texte += e.Nom + u": "_qs + (entrees.isEmpty() ? u"(rien)"_qs : entrees.join(u", "_qs)) + u'\n';
    }
    EXPECT_EQ(lignes, 101);

    const QString chemin = QStringLiteral(ORV_REFERENCES_FORMES_NET) + u"/entrees-tables.txt"_qs;
    if (qgetenv("ORV_GOLDENS") == "ecrire") {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << chemin.toStdString();
        f.write(texte.toUtf8());
        return;
    }
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "no reference " << chemin.toStdString() << " (ORV_GOLDENS=ecrire writes it)";
    const QString reference = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(reference == texte) << DifferenceTextes(reference, texte);
}

// The schema row of a record table names the tables it is made from, which a base built
// for it brings along; its form names the tables its references land in. A declared form
// takes both from its record's declaration; a hand-written form takes a declared field's
// table from it too, but still names what else it consults (a reference by genre, a table
// whose record declares nothing, a table read for a rule), so
// each form's tables are checked against its table's row here, both ways: a reference
// added to one and forgotten in the other shows at once. Blocks are left aside: a form
// consults the time grid to convert a slot, a table takes its blocks for rules of its own.
TEST_F(DescriptionsFormesNet, EveryFormReferencesTheTablesItsSchemaRowNames) {
    // What differs by design, by tag and table.
    const struct {
        const char16_t* Tag;
        const char16_t* Table;
        bool Lue;  // the form reads it and the row does not name it; else the reverse
    } cEcarts[] = {
        // A message names its recipient and subject by their kind, among the people of
        // every product; its table, common to the products, is made from none of them.
        {u"LETTREENVOYEE", u"TXiEleve", true},
        {u"LETTREENVOYEE", u"TXiEntreprise", true},
        {u"LETTREENVOYEE", u"TXiMaitreDeStage", true},
        {u"LETTREENVOYEE", u"TXiPersonnel", true},
        {u"LETTREENVOYEE", u"TXiResponsable", true},
        {u"LETTREENVOYEE", u"TXiRessource", true},
        {u"SMSENVOYE", u"TXiEleve", true},
        {u"SMSENVOYE", u"TXiEntreprise", true},
        {u"SMSENVOYE", u"TXiMaitreDeStage", true},
        {u"SMSENVOYE", u"TXiPersonnel", true},
        {u"SMSENVOYE", u"TXiResponsable", true},
        {u"SMSENVOYE", u"TXiRessource", true},
        // The teaching loads compute from the statutes; their records name none.
        {u"QUOTITEPROF", u"TXiStatutProfesseur", false},
    };
    const auto ecart = [&](const QString& ATag, const QString& ATable, bool ALue) {
        return std::any_of(std::begin(cEcarts), std::end(cEcarts), [&](const auto& e) {
            return ATag == QString::fromUtf16(e.Tag) && ATable == QString::fromUtf16(e.Table) &&
                   ALue == e.Lue;
        });
    };

    const std::map<const void*, QString> noms = NomsConsultables();
    const TSchemaBaseXiOV& schema = TSchemaBaseXiOV::Planning();
    QStringList tables;
    for (int32_t i = 0; i < Base->NombreTables(); ++i) tables << Base->GetTableFromIndex(i)->ClassName();
    QStringList fautes;
    int verifiees = 0;
    for (int32_t i = 0; i < NetBase->NombreNetTables(); ++i) {
        TNetXi* net = NetBase->GetNetTableParNum(i);
        TDeclarationLecture lecture;
        if (!net->Table() || !TAccesLectureDonnee::Declaration(net, lecture)) continue;
        const QString classe = net->Table()->ClassName();
        const TLigneSchemaBaseXiOV* ligne = schema.Ligne(classe);
        ASSERT_NE(ligne, nullptr) << classe.toStdString();
        ++verifiees;
        QStringList lues;
        for (const void* o : lecture.Tables)
            if (noms.at(o) != classe) lues << noms.at(o);
        QStringList entrees;
        for (const QString& e : ligne->Entrees)
            if (tables.contains(e)) entrees << e;
        for (const QString& n : lues)
            if (!entrees.contains(n) && !ecart(net->Nom(), n, true))
                fautes << net->Nom() + u": reads "_qs + n + u", which its schema row does not name"_qs;
        for (const QString& n : entrees)
            if (!lues.contains(n) && !ecart(net->Nom(), n, false))
                fautes << net->Nom() + u": its schema row names "_qs + n + u", which it does not read"_qs;
    }
    EXPECT_GT(verifiees, 80);
    EXPECT_TRUE(fautes.isEmpty()) << fautes.join(u'\n').toStdString();
}

}  // namespace
