/*
 * Sorts stored status values into open, paid, inactive and custody classes by exact comparison;
 * ExtornoParcela belongs to none of them, so every test here returns false for it.
 */
#include "financial/status_parcela.h"

namespace S = StatusParcela;

bool isST_Aberta(const QString& s) { return s == S::Aberta || s == S::Reembolso; }

// Titles passed on count as paid too.
bool isST_Paga(const QString& s)
{
    return s == S::BancoReemPaga || s == S::ReembolsoPaga || s == S::BancoPaga || s == S::Paga
        || s == S::Repassado || s == S::ReembolsoRepassado;
}

bool isST_Inativa(const QString& s)
{
    return s == S::CanceladoNF || s == S::Multiplo || s == S::Renegociado || s == S::ReembolsoRenegociado
        || s == S::ReembolsoMultiplo || s == S::Extornado;
}

bool isST_CustodiaAberta(const QString& s) { return s == S::CustodiaAberta; }
bool isST_CustodiaPaga(const QString& s) { return s == S::CustodiaPaga; }
