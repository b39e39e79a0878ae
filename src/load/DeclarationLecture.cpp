/*
 * Asks a datum by dynamic_cast whether it implements ILectureDeclaree, and answers for one that
 * does not: the datum itself as content, no declaration, no step beyond its content.
 */
#include "load/DeclarationLecture.h"

namespace orv {

const void* TAccesLectureDonnee::Contenu(TCustomNetDonnee* ADonnee) {
    if (const auto* d = dynamic_cast<const ILectureDeclaree*>(ADonnee)) return d->ContenuLu();
    return ADonnee;
}

bool TAccesLectureDonnee::Declaration(TCustomNetDonnee* ADonnee, TDeclarationLecture& ADeclaration) {
    auto* d = dynamic_cast<ILectureDeclaree*>(ADonnee);
    return d && d->DeclarerLecture(ADeclaration);
}

bool TAccesLectureDonnee::ApresLectureHorsContenu(TCustomNetDonnee* ADonnee) {
    auto* d = dynamic_cast<ILectureDeclaree*>(ADonnee);
    return d && d->ApresLectureHorsContenu();
}

}  // namespace orv
