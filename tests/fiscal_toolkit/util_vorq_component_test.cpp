/*
 * Checks that deleting a component also deletes the components it owns, through nested owners, and
 * that one deleted early leaves its owner.
 */
#include "fiscal_toolkit/util/vorq_component.h"
#include "fiscal_toolkit/validation/validador.h"

#include <gtest/gtest.h>

namespace {

struct Sonda : TVorqComponent {
    Sonda(TVorqComponent* dono, int* destruidos) : TVorqComponent(dono), contador(destruidos) {}
    ~Sonda() override { ++*contador; }
    int* contador;
};

TEST(UtilComponente, OwnerFreesWhatItOwns)
{
    int destruidos = 0;
    auto* dono = new Sonda(nullptr, &destruidos);
    auto* a = new Sonda(dono, &destruidos);
    new Sonda(a, &destruidos);
    auto* c = new Sonda(dono, &destruidos);
    EXPECT_EQ(a->Owner(), dono);
    delete c;  // freed early: the owner must not free it again
    EXPECT_EQ(destruidos, 1);
    delete dono;
    // One from c, deleted early, plus dono, a and the child of a: 1 + 3 = 4.
    EXPECT_EQ(destruidos, 4);

    TVorqComponent raiz;
    auto* v = new vorq::TVorqValidador(&raiz);  // freed by raiz
    EXPECT_EQ(v->Owner(), &raiz);
    EXPECT_FALSE(raiz.About().isEmpty());
}

} // namespace
