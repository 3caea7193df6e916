/*
 * Gives the purchasing tests static helpers that insert suppliers, production orders with their
 * items and materials, product sheets and purchase orders by direct SQL, so a test sets up its
 * state without running the application's own save code. The rows are tied together only by the
 * ids the caller passes.
 */
#pragma once
// Purchasing and production rows written straight into the tables for the purchasing tests.
#include "foto.h"
#include "telas_fixture.h"

class ComprasTest : public TelasEstoqueTest {
protected:
    static void fornecedor(int id, const QString& nome)
    {
        sql("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome, empresa) VALUES (:p0, 'fornecedor', :p1, :p2)",
            {id, nome, nome});
    }
    // A production order in the given status with one item of product in item status.
    static int itemProducao(int ordem, const QString& statusOrdem, int idItem, int produto, double quantidade,
                            const QString& statusItem)
    {
        // IGNORE lets several items share one order: when ordem already exists its row is kept,
        // and so is the status given first.
        sql("INSERT IGNORE INTO mrp_mec_oproducao (id_orcamento, status_orcamento) VALUES (:p0, :p1)", {ordem, statusOrdem});
        sql("INSERT INTO mrp_mec_oproducao_itens (id, id_orcamento, id_produto, quantidade, status, lote) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5)",
            {idItem, ordem, produto, quantidade, statusItem, QStringLiteral("L%1").arg(idItem)});
        return idItem;
    }
    // original "S" marks a standard row and "N" an added one; padrao and usada go to separate
    // columns because the need list chooses between them.
    static void materialItem(int idItem, int material, const QString& original, double padrao, double usada)
    {
        sql("INSERT INTO mrp_mec_materia_prima (id_item_producao, id_materiaprima, original, quantidade_original, quantidade) "
            "VALUES (:p0, :p1, :p2, :p3, :p4)",
            {idItem, material, original, padrao, usada});
    }
    // The product id doubles as the sheet id, and quantidade is per unit produced.
    static void ficha(int produto, int material, double quantidade)
    {
        sql("INSERT INTO ficha_tecnica_materiaprima (id_ficha_tecnica, id_materia_prima, quantidade) VALUES (:p0, :p1, :p2)",
            {produto, material, quantidade});
    }
    static void ordemCompra(int id, const QString& status, int produto, int quantidade, const QDate& data = QDate::currentDate())
    {
        // Customer 0 is written here, so a test that needs a supplier sets id_clifor afterwards.
        sql("INSERT INTO mrp_mec_ordem_compra (id_ordem_compra, id_clifor, data, status_ordem_compra) VALUES (:p0, 0, :p1, :p2)",
            {id, data, status});
        // With a unit price of 1 the item total equals the quantity.
        sql("INSERT INTO mrp_mec_ordem_compra_itens (id_ordem_compra, id_produto, quantidade, valor_unitario, total_produto) "
            "VALUES (:p0, :p1, :p2, 1, :p3)",
            {id, produto, quantidade, quantidade});
    }
};
