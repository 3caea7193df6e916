/*
 * Keeps two lists over one stock view, with the limits tested in the SQL, so a row in either list
 * is already a warning.
 */
#include "app/mainwindow/estoque_minimo.h"

TEstoqueMinimo::TEstoqueMinimo()
{
    // The comparison is strict: with a minimum of 10, a balance of 4 is listed and a balance of 10
    // is not.
    CDS_Estoque_Minimo.setSql(QStringLiteral(
        "SELECT id, nome, codigo, uni_medida, codigo_barras, saldo_fisico, PRT_ESTOQUE_MINIMO, "
        "PRT_ESTOQUE_MAXIMO, f_tipo FROM V_MATERIA_PRIMA_ESTOQUE "
        "WHERE COALESCE(PRT_ESTOQUE_MINIMO, 0) <> 0 "
        "AND COALESCE(PRT_ESTOQUE_MINIMO, 0) > COALESCE(saldo_fisico, 0) ORDER BY nome"));
    CDS_Estoque_Maximo.setSql(QStringLiteral(
        "SELECT id, nome, codigo, uni_medida, codigo_barras, saldo_fisico, PRT_ESTOQUE_MINIMO, "
        "PRT_ESTOQUE_MAXIMO, f_tipo FROM V_MATERIA_PRIMA_ESTOQUE "
        "WHERE COALESCE(PRT_ESTOQUE_MAXIMO, 0) <> 0 "
        "AND COALESCE(PRT_ESTOQUE_MAXIMO, 0) < COALESCE(saldo_fisico, 0) ORDER BY nome"));
}

bool TEstoqueMinimo::reabrir()
{
    CDS_Estoque_Minimo.close();
    CDS_Estoque_Maximo.close();
    CDS_Estoque_Minimo.open();
    CDS_Estoque_Maximo.open();
    return !CDS_Estoque_Minimo.isEmpty() || !CDS_Estoque_Maximo.isEmpty();
}
