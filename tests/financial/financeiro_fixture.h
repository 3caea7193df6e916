/*
 * Prepares known rows before each test and gives tests short calls to add more. SetUp stores
 * parties under fixed ids and keeps the generated ids of the document type and the bank account in
 * doc and banco. A test calls conta for a header and passes the returned id to parcela, which
 * links the instalment to that header and to doc. The rows go in by plain SQL, past the
 * application's own checks, so a test can set up states directly.
 */
#pragma once
// A company database with a supplier, two customers, a document type and a bank account, and
// helpers that write accounts and instalments straight into the tables.
#include "../app/app_fixture.h"

#include "platform/db/connection.h"

#include <QDate>

class FinanceiroDbTest : public AppDbTest {
protected:
    void SetUp() override
    {
        AppDbTest::SetUp();
        exec("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, nome) VALUES "
             "(9001,'fornecedor','Fornecedor Alfa'),(9002,'cliente','Cliente Beta'),(9003,'cliente','Cliente Gama')");
        exec("INSERT INTO documentos (nome, cod) VALUES ('Boleto Teste','BT')");
        doc = scalar("SELECT MAX(id) FROM documentos").toInt();
        exec("INSERT INTO conta (id_tipoconta, id_banco, nome) VALUES (1, 1, 'Banco Teste')");
        banco = scalar("SELECT MAX(id) FROM conta").toInt();
    }
    // Values go in as named parameters, the map keys being the placeholders without their colon.
    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }

    // An account of the kind ("despesa"/"receita") for the party; returns its id.
    int conta(const QString& tipo, int party, const QString& numero = "1", const QString& tipoPlano = "compra")
    {
        exec("INSERT INTO contas_pagar_receber (id_cli_for, historico, emissao, numero, tipo, tipo_planocontas) "
             "VALUES (:p, 'Teste', CURDATE(), :n, :t, :tp)",
             {{"p", party}, {"n", numero}, {"t", tipo}, {"tp", tipoPlano}});
        // The row just inserted has the greatest id as long as ids grow and nobody else writes to
        // the table in between.
        return scalar("SELECT MAX(id) FROM contas_pagar_receber").toInt();
    }
    // Takes the value as text, such as "100.00" with a decimal point, so that it does not pass
    // through a double on its way to the column.
    int parcela(int conta, int numero, const QString& valor, const QDate& venc, const QString& status = "Aberta")
    {
        exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor, status, "
             "id_documento) VALUES (:c, :n, :v, :valor, :s, :d)",
             {{"c", conta}, {"n", numero}, {"v", venc}, {"valor", valor}, {"s", status}, {"d", doc}});
        return scalar("SELECT MAX(id) FROM contas_pagar_receber_parcelas").toInt();
    }
    QString status(int parcela)
    {
        return scalar("SELECT status FROM contas_pagar_receber_parcelas WHERE id=:id", {{"id", parcela}}).toString();
    }

    // Set in SetUp after the base class has run; 0 until then. parcela uses doc for each
    // instalment it writes.
    int doc = 0;
    int banco = 0;
};
