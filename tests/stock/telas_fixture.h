#pragma once
// A fresh company database for the stock screens: movement types (one primary and one other
// per direction), products and movements written straight into the tables, scripted boxes and
// screens that do not run modally.
#include "app/app_fixture.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDateTime>

class TelasEstoqueTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        sql("DELETE FROM estoque_tipo");
        sql("INSERT INTO estoque_tipo (id, nome, tipo, pri) VALUES (1, 'Compra', 'Entrada', 's'), "
            "(2, 'Venda', 'Saida', 's'), (3, 'Ajuste de Entrada', 'Entrada', 'n'), (4, 'Ajuste de Saida', 'Saida', 'n')");
    }
    void TearDown() override
    {
        zel::ui::ExibirModal() = true;
        AppDbTest::TearDown();
    }

    static void sql(const QString& s, const QVariantList& v = {})
    {
        zel::db::Query q;
        q.prepare(s);
        for (int i = 0; i < v.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i), v[i]);
        q.exec();
    }
    static QVariant valor(const QString& s, const QVariantList& v = {})
    {
        zel::db::Query q;
        q.prepare(s);
        for (int i = 0; i < v.size(); ++i)
            q.bind(QStringLiteral("p%1").arg(i), v[i]);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }

    // A product row; f_materia_prima "0" raw material, "1" finished.
    static void produto(int id, const QString& codigo, const QString& nome, int tipoProduto = 1,
                        const QString& materiaPrima = QStringLiteral("0"), const QString& barras = {})
    {
        sql("INSERT INTO materia_prima (id, codigo, nome, uni_medida, codigo_barras, tipo_produto, f_materia_prima) "
            "VALUES (:p0, :p1, :p2, 'UN', :p3, :p4, :p5)",
            {id, codigo, nome, barras, tipoProduto, materiaPrima});
    }
    // A movement: entry when entra > 0 (unit value v), else an exit of sai.
    void movimento(int idProduto, double entra, double sai, double v, const QDateTime& quando, int tipo = 0,
                   int cliFor = 0)
    {
        const int t = tipo ? tipo : (entra > 0 ? 1 : 2);
        sql("INSERT INTO estoque_movimento (id, id_produto, entrada_fisico, saida_fisico, entrada_uni_financeiro, "
            "saida_uni_financeiro, entrada_financeiro, saida_financeiro, data, id_tipo, id_cliente_fornecedor, id_nf) "
            "VALUES (:p0, :p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10, 0)",
            {++proximoMovimento, idProduto, entra, sai, entra > 0 ? v : 0.0, entra > 0 ? 0.0 : v, entra * (entra > 0 ? v : 0),
             sai * (entra > 0 ? 0 : v), quando, t, cliFor});
    }
    int proximoMovimento = 1000;
};
