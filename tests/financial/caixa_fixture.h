#pragma once
#include "../app/app_fixture.h"

#include "financial/dm_caixa.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

// A company database without demo data, a supplier, a customer, two document types (one a bank
// slip) and a bank account; the financial data module; dialogs never run a modal loop.
class CaixaTest : public AppDbTest {
protected:
    bool withDemo() const override { return false; }
    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        exec("INSERT INTO tipos_contas (id, conta) VALUES (1, 'Corrente')");
        exec("INSERT INTO banco (id, banco, numero) VALUES (1, 'Banco do Brasil', '001')");
        exec("INSERT INTO documentos (id, nome, doc_boleto) VALUES (3, 'Duplicata', 'N'), (4, 'Boleto', 'S')");
        exec("INSERT INTO conta (id, id_tipoconta, id_banco, nome, CTC_EMITE_BOLETO) "
             "VALUES (7, 1, 1, 'Banco Central', 'S')");
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, nome, tipo_cadastro) "
             "VALUES (50, 'Fornecedor Alfa', 'fornecedor'), (51, 'Cliente Beta', 'cliente')");
    }
    void TearDown() override
    {
        TDM_Caixa::AposGravarParcela() = nullptr;
        DestruirDM_Caixa();
        AppDbTest::TearDown();
    }
    static QVariant scalar(const QString& sql, const QVariantMap& p = {})
    {
        return zel::db::Query::scalar(sql, p);
    }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }
    static int contar(const QString& sql) { return scalar(sql).toInt(); }
};
