#include "platform/db/unidade_confirmada.h"

#include <QUuid>

namespace zel::db {

namespace {

// Whether the mark is stored. The locking read waits for a session that still holds the mark's
// row (a COMMIT the server is finishing, or a rollback), so the answer is its final state.
bool marcaGravada(Connection& c, const QString& marca)
{
    return Query::scalar(QStringLiteral("SELECT 1 FROM UNIDADE_MARCA WHERE UNM_ID = :ID LOCK IN SHARE MODE"),
                         {{QStringLiteral("ID"), marca}}, c)
        .isValid();
}

void apagarMarca(Connection& c, const QString& marca)
{
    // Kept only until its outcome is known; a mark left behind (the link went again) is harmless.
    try {
        Query::execute(QStringLiteral("DELETE FROM UNIDADE_MARCA WHERE UNM_ID = :ID"), {{QStringLiteral("ID"), marca}},
                       c);
    } catch (const std::exception&) {
    }
}

} // namespace

DesfechoUnidade runUnitConfirmada(Connection& c, const std::function<void()>& body)
{
    if (c.inUnit() || c.inTransaction())
        throw DbError(QStringLiteral("Uma unidade confirmada não pode correr dentro de outra transação"));
    const QString marca = QUuid::createUuid().toString(QUuid::Id128);
    try {
        runUnit(c, [&] {
            Query::execute(QStringLiteral("INSERT INTO UNIDADE_MARCA (UNM_ID, UNM_EM) VALUES (:ID, NOW())"),
                           {{QStringLiteral("ID"), marca}}, c);
            body();
        });
    } catch (const DbError& e) {
        if (!ehConexaoPerdida(e.code()))
            throw;
        bool gravada = false;
        try {
            gravada = marcaGravada(c, marca);
        } catch (const std::exception&) {
            throw DesfechoIncerto(QString::fromUtf8(e.what()));
        }
        if (!gravada)
            throw servidorIndisponivel(e.code(), false);
        apagarMarca(c, marca);
        return DesfechoUnidade::GravadaAposQueda;
    }
    apagarMarca(c, marca);
    return DesfechoUnidade::Gravada;
}

} // namespace zel::db
