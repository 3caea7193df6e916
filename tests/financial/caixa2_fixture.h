#pragma once
// The financial fixture with every permission, the financial screens registered, no modal loop,
// and helpers that write settled instalments and transfers straight into the tables.
#include "financeiro_fixture.h"

#include "app/mainwindow/alvos.h"
#include "app/mainwindow/forms/registrar_app.h"
#include "financial/forms/registrar_listas.h"
#include "financial/forms/tabela_financeiro.h"
#include "platform/ui/cadastro_dialogo.h"

class Financeiro2Test : public FinanceiroDbTest {
protected:
    void SetUp() override
    {
        FinanceiroDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        TPermissoes& p = *Sistema_Global().permissoes;
        p.F_Login = "adm";
        p.F_Nome = "Administrador";
        int n = 0;
        const TPermissoes::Flag* f = TPermissoes::flags(&n);
        for (int i = 0; i < n; ++i)
            p.*(f[i].field) = "S";
        Alvos::limpar();
        RegistrarApp();
        RegistrarFinanceiro();
        RegistrarListasFinanceiro();
    }
    void TearDown() override
    {
        Alvos::limpar();
        zel::ui::ExibirModal() = true;
        FinanceiroDbTest::TearDown();
    }
    // An instalment settled on the day: total_pago = valor.
    int paga(int conta, int numero, const QString& valor, const QDateTime& quando, const QString& status = "Paga",
             int idConta = 0)
    {
        exec("INSERT INTO contas_pagar_receber_parcelas (id_contas_pagar_receber, numero, vencimento, valor, total_pago, "
             "data_paga, status, id_documento, id_conta) VALUES (:c, :n, :v, :valor, :valor, :dp, :s, :d, :conta)",
             {{"c", conta}, {"n", numero}, {"v", quando.date()}, {"valor", valor}, {"dp", quando}, {"s", status},
              {"d", doc}, {"conta", idConta > 0 ? QVariant(idConta) : QVariant(QMetaType(QMetaType::Int))}});
        return scalar("SELECT MAX(id) FROM contas_pagar_receber_parcelas").toInt();
    }
    // A transfer; 0 for an account side means none.
    int transferencia(const QDate& data, const QString& valor, int deb, int cred, bool cxDeb, bool cxCred,
                      const QString& hist = "Transf", int numero = 1)
    {
        auto id = [](int v) { return v > 0 ? QVariant(v) : QVariant(QMetaType(QMetaType::Int)); };
        exec("INSERT INTO transferencia (numero, data, hitorico, valor, id_debito, id_credito, caixa_debito, caixa_credito) "
             "VALUES (:n, :d, :h, :v, :deb, :cred, :cxd, :cxc)",
             {{"n", numero}, {"d", data}, {"h", hist}, {"v", valor}, {"deb", id(deb)}, {"cred", id(cred)},
              {"cxd", cxDeb ? "S" : "N"}, {"cxc", cxCred ? "S" : "N"}});
        return scalar("SELECT MAX(id_trans) FROM transferencia").toInt();
    }
    static QString dia(const QDate& d) { return d.toString("dd/MM/yyyy"); }
};
