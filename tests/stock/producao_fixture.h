/*
 * Lets a test build any production state by plain inserts, without passing through the module's
 * own rules. The caller picks the ids, and they tie the rows together: an order id links its
 * items, an item id its materials and sectors, a product id its technical sheet. Parents and
 * children must therefore be given matching numbers. The module under test is reached through
 * dm(), and the data modules are destroyed after each test so that no loaded dataset carries over
 * to the next.
 */
#pragma once
// A company database for the production module: the stock fixture's movement types and
// products, plus orders, items, technical sheets, parties and purchase orders written straight
// into their tables.
#include "stock/dm_estoque.h"
#include "stock/producao/dm_mrp_mec.h"
#include "stock/producao/dm_mrp_rmec.h"
#include "telas_fixture.h"

#include <QCoreApplication>
#include <QWidget>

class ProducaoTest : public TelasEstoqueTest {
protected:
    // The data modules go first and the base fixture last; keep that order when adding a module.
    void TearDown() override
    {
        DestruirDM_MRP_RMec();
        DestruirDM_MRP_Mec();
        DestruirDM_Estoque();
        TelasEstoqueTest::TearDown();
    }
    TDM_MRP_Mec& dm() { return DM_MRP_Mec(); }

    static void parte(int id, const QString& nome, const QString& tipo = QStringLiteral("cliente"))
    {
        sql("INSERT INTO clientes_fornecedores_colaboradores (id, nome, tipo_cadastro) VALUES (:p0, :p1, :p2)",
            {id, nome, tipo});
    }
    // A missing deadline is bound as a null of type date, so the column gets NULL and not an
    // invalid date.
    static void ordem(int id, const QString& status, int cliente = 0, const QDate& prazo = QDate())
    {
        sql("INSERT INTO mrp_mec_oproducao (id_orcamento, data_orcamento, id_cliente, status_orcamento, prazo_entrega, temp) "
            "VALUES (:p0, CURDATE(), :p1, :p2, :p3, '')",
            {id, cliente, status, prazo.isValid() ? QVariant(prazo) : QVariant(QMetaType::fromType<QDate>())});
    }
    // Writes status and lot exactly as given, with no check for duplicates and no use of the lot
    // counter.
    static void item(int id, int ordemId, int produto, double quantidade, const QString& status, const QString& lote,
                     const QDate& entrega = QDate())
    {
        sql("INSERT INTO mrp_mec_oproducao_itens (id, id_orcamento, id_produto, quantidade, status, lote, data_entrega) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6)",
            {id, ordemId, produto, quantidade, status, lote,
             entrega.isValid() ? QVariant(entrega) : QVariant(QMetaType::fromType<QDate>())});
    }
    // The quantity is for one unit of the product: 2 here and an item of 5 units need 10.
    static void ficha(int produto, int material, double quantidade)
    {
        sql("INSERT INTO ficha_tecnica_materiaprima (id_ficha_tecnica, id_materia_prima, quantidade) VALUES (:p0, :p1, :p2)",
            {produto, material, quantidade});
    }
    static void setorFicha(int produto, const QString& nome)
    {
        sql("INSERT INTO ficha_tecnica_setores (id_ficha_tecnica, nome) VALUES (:p0, :p1)", {produto, nome});
    }
    // An original of "S" marks a row from the standard, with padrao planned and usada consumed;
    // "N" marks a material added later, which has only a used quantity.
    static void materialItem(int item, int material, const QString& original, double padrao, double usada)
    {
        sql("INSERT INTO mrp_mec_materia_prima (id_item_producao, id_materiaprima, original, quantidade_original, quantidade) "
            "VALUES (:p0, :p1, :p2, :p3, :p4)",
            {item, material, original, padrao, usada});
    }
    static void setorItem(int item, const QString& setor, const QString& status)
    {
        sql("INSERT INTO mrp_mec_setores (id_item_producao, original, setor, status) VALUES (:p0, 'S', :p1, :p2)",
            {item, setor, status});
    }
    // Writes a header and its single item under the same id, so call it once per purchase order.
    static void ordemCompra(int id, const QString& status, int produto, int quantidade)
    {
        sql("INSERT INTO mrp_mec_ordem_compra (id_ordem_compra, data, status_ordem_compra, temp) VALUES (:p0, CURDATE(), :p1, '')",
            {id, status});
        sql("INSERT INTO mrp_mec_ordem_compra_itens (id_ordem_compra, id_produto, quantidade) VALUES (:p0, :p1, :p2)",
            {id, produto, quantidade});
    }
    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString dir = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        w.show();
        // Lets the pending show and layout events run before the picture is taken.
        QCoreApplication::processEvents();
        w.grab().save(dir + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }
    // Goes through toInt, so a missing or NULL value reads as 0.
    static int contar(const QString& s, const QVariantList& v = {}) { return valor(s, v).toInt(); }
};
