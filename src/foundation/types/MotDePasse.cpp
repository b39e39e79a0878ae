/*
 * Keeps a password as a fixed-size scrambled buffer and converts it to and from text, hexadecimal
 * and older byte forms. The setters for text and bytes end in SetValeurAvecCase, which fills the
 * buffer, while the hexadecimal setter replaces the buffer directly. Comparison works on the
 * buffers first and on the decoded texts only when these differ.
 */
#include "foundation/types/MotDePasse.h"

#include <algorithm>

#include "foundation/runtime/Empreintes.h"
#include "foundation/runtime/Extensions.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace orv {

QString TypeMotDePasseCrypte::GetValeur() const {
    // A field that was never set (a fresh, zero-filled record) holds no password, not
    // the keystream that unscrambling zeros would give.
    if (std::all_of(FValeurCryptee.begin(), FValeurCryptee.end(), [](uint8_t o) { return o == 0; }))
        return {};
    return DecrypterTamponEnChaine(FValeurCryptee.data(), Taille);
}

void TypeMotDePasseCrypte::SetValeur(QStringView valeur) {
    // Folding to upper case before scrambling makes passwords that differ only in case give the
    // same stored value.
    SetValeurAvecCase(AnsiUpperCase(valeur));
}

void TypeMotDePasseCrypte::SetValeurAvecCase(QStringView valeur) {
    CrypterChaineDansTampon(valeur, FValeurCryptee.data(), Taille);
}

int TypeMotDePasseCrypte::ComparerAvec(const TypeMotDePasseCrypte& autre) const {
    return ComparerMotDePasseCryptes(*this, autre);
}

QString TypeMotDePasseCrypte::GetValeurHexa() const {
    return TamponVersHexa(FValeurCryptee.data(), Taille);
}

void TypeMotDePasseCrypte::SetValeurHexa(QStringView hexa) {
    // Decoding into a zeroed local array means that no byte of the previous value survives: the
    // field is replaced whole.
    std::array<uint8_t, Taille> octets{};
    HexaVersTampon(hexa, octets.data(), Taille);
    FValeurCryptee = octets;
}

void TypeMotDePasseCrypte::DepuisChaineCourte(QByteArrayView chaineCourte) {
    DepuisTableauOctets(reinterpret_cast<const uint8_t*>(chaineCourte.data()), size_t(chaineCourte.size()),
                        false);
}

void TypeMotDePasseCrypte::DepuisTableauOctets(const uint8_t* octets, size_t longueur, bool garderCasse) {
    QString texte = DepuisAnsi(DecrypterTamponEnChaineAnsi(octets, longueur));
    // The marker stands for an empty password in the source bytes; it is turned into empty text
    // before the value is scrambled again, so it is never stored as a password.
    if (texte == QLatin1String(MarqueurMotDePasseVide)) texte.clear();
    if (garderCasse)
        SetValeurAvecCase(texte);
    else
        SetValeur(texte);
}

int ComparerMotDePasseCryptes(const TypeMotDePasseCrypte& a, const TypeMotDePasseCrypte& b) {
    // Identical buffers need no decoding. Different ones can still compare as 0, because the
    // decoded texts decide.
    if (a.FValeurCryptee == b.FValeurCryptee) return 0;
    const int r = AnsiCompareText(a.GetValeur(), b.GetValeur());
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

TComparerMotDePasseCrypte::TComparateur TComparerMotDePasseCrypte::GetComparateur() {
    // Both untyped pointers must point to TypeMotDePasseCrypte values, since the casts check
    // nothing.
    return [](const void* a, const void* b) {
        return ComparerMotDePasseCryptes(*static_cast<const TypeMotDePasseCrypte*>(a),
                                         *static_cast<const TypeMotDePasseCrypte*>(b));
    };
}

QString LibelleStatutConnexion(TypeStatutConnection statut) {
    switch (statut) {
        case AutoriseModif:
        case AutoriseModifRestreinte:
            return LoadResString(MotDePasse_RS_ConnecteEnModification);
        case AutoriseConsult:
            return LoadResString(MotDePasse_RS_ConnecteEnConsultation);
        // Any status other than the three above is shown as a connection in progress.
        default:
            return LoadResString(MotDePasse_RS_ConnexionEnCours);
    }
}

}  // namespace orv
