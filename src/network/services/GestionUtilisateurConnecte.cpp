/*
 * Looks a user up by login and compares the stored password with the one supplied.
 * VerifierMotDePasse finds the article, MotsDePasseEgauxTempsConstant obtains both clear texts,
 * and TextesEgauxTempsConstant compares them; the two clear copies are overwritten before the
 * result is returned. Nothing is kept between calls.
 */
#include "network/services/GestionUtilisateurConnecte.h"

#include <algorithm>

#include "model/users/BaseXiUtilisateurs.h"

namespace orv {

namespace {

TXiUtilisateur* TableUtilisateursConnectes(IGestionBaseUtilisateurs* ABase) {
    TBaseXiUtilisateurs* base = ABase ? ABase->GetBaseXi() : nullptr;
    return base ? base->Utilisateurs() : nullptr;
}

// Clear texts held only for a comparison are overwritten before they are released.
void EffacerTexte(QString& ATexte) {
    std::fill(ATexte.begin(), ATexte.end(), QChar(u'\0'));
    ATexte.clear();
}

}  // namespace

bool TextesEgauxTempsConstant(const QString& A, const QString& B) {
    // Every position of the longest possible text is visited, so the time does not
    // tell where the texts part.
    const qsizetype n = std::max<qsizetype>({A.size(), B.size(), qsizetype(TypeMotDePasseCrypte::Taille)});
    // The lengths take part in the result because a position past the end of a text reads as 0:
    // "ab" against "ab" plus a null character matches at each position, and only 2 ^ 3 = 1 tells
    // them apart.
    uint32_t difference = uint32_t(A.size() ^ B.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = i < A.size() ? A.at(i).unicode() : u'\0';
        const char16_t cb = i < B.size() ? B.at(i).unicode() : u'\0';
        difference |= uint32_t(ca ^ cb);
    }
    return difference == 0;
}

bool MotsDePasseEgauxTempsConstant(const TypeMotDePasseCrypte& A, const TypeMotDePasseCrypte& B) {
    QString a = A.GetValeur();
    QString b = B.GetValeur();
    const bool egaux = TextesEgauxTempsConstant(a, b);
    EffacerTexte(a);
    EffacerTexte(b);
    return egaux;
}

bool VerifierMotDePasse(IGestionBaseUtilisateurs* ABaseUtilisateurs, const TypeLoginCrypte& ALogin,
                        const TypeMotDePasseCrypte& AMotDePasse, uint32_t& ANumero, int32_t& ACode) {
    // A missing manager, base or table leaves ANumero at 0, so the caller gets the same code as
    // for a login that is not found.
    TXiUtilisateur* table = TableUtilisateursConnectes(ABaseUtilisateurs);
    ANumero = table ? table->ChercherParLogin(ALogin) : 0;
    const TypeUtilisateur* u =
        ANumero ? table->GetPointeurArticle(ANumero, TModeArticleAbsent::Nul) : nullptr;
    if (!u) {
        ACode = cLoginInconnu;
        return false;
    }
    const bool egaux = MotsDePasseEgauxTempsConstant(u->MotDePasse, AMotDePasse);
    ACode = egaux ? cMotDePasseCorrect : cMotDePasseIncorrect;
    return egaux;
}

}  // namespace orv
