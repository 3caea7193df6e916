#pragma once
// A company database with a Bradesco account that issues slips, a customer and open slip
// receivables; the remittance folder in the test's temporary folder; dialogs never run a loop.
#include "../app/app_fixture.h"

#include "bank_slips/impressao/vorq_boleto_fc.h"
#include "financial/dm_caixa.h"
#include "platform/db/connection.h"
#include "platform/ui/cadastro_dialogo.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QWidget>

class BoletoTelasTest : public AppDbTest {
protected:
    static constexpr int kConta = 71;
    static constexpr int kCliente = 901;

    void SetUp() override
    {
        AppDbTest::SetUp();
        zel::ui::ExibirModal() = false;
        pastaRemessa = dir->file(QStringLiteral("remessas"));
        QDir().mkpath(pastaRemessa);
        exec(QStringLiteral("INSERT INTO banco (id, banco, numero, nome, BNC_CODIGO_FEBRABAN, BNC_DIGITO, BNC_NOME) "
                            "VALUES (90, 'Bradesco', '237', 'Bradesco', '237', '2', 'Banco Bradesco')"));
        exec(QStringLiteral(
                 "INSERT INTO conta (id, id_tipoconta, id_banco, nome, agencia, AGC_DIGITO, numero, CTC_DV, "
                 "CTC_EMITE_BOLETO, CTC_CARTEIRA, CTC_CODIGO_CEDENTE, CTC_NUMERO_REMESSA_ATUAL, CTC_LAYOUT_REMESSA, "
                 "CTC_CAMINHO_REMESSA, CTC_ESPECIE_DOCUMENTO, CTC_ACEITE, CTC_NOSSO_NUMERO_ATUAL) VALUES "
                 "(:id, 1, 90, 'Bradesco Cobrança', '1234', '5', '0012345', '6', 'S', '09', '4567890', 41, '0', "
                 ":pasta, 'DM', 0, 500)"),
             {{QStringLiteral("id"), kConta}, {QStringLiteral("pasta"), pastaRemessa + QLatin1Char('/')}});
        exec(QStringLiteral("INSERT INTO clientes_fornecedores_colaboradores (id, tipo_cadastro, tipo_pessoa, nome, "
                            "empresa, cnpj_cpf, endereco1, numero1, bairro1, cep1) VALUES (:id, 'Cliente', 'Jurídica', "
                            "'Mercado Boa Vista', 'Mercado Boa Vista Ltda', '11.444.777/0001-61', 'Rua Sete', '70', "
                            "'Centro', '80010-000')"),
             {{QStringLiteral("id"), kCliente}});
    }
    void TearDown() override
    {
        DestruirDM_Caixa();
        AppDbTest::TearDown();
    }

    static QVariant scalar(const QString& sql, const QVariantMap& p = {}) { return zel::db::Query::scalar(sql, p); }
    static void exec(const QString& sql, const QVariantMap& p = {}) { zel::db::Query::execute(sql, p); }

    // A receivable with one open slip instalment; returns the instalment id. nossoNumero: the
    // instalment's nosso-número code; formatado: its printed form (null: not printed yet).
    int parcela(int id, const QDate& emissao, const QDate& vencimento, double valor, int nossoNumero,
                const QVariant& formatado = QVariant(), int conta = kConta)
    {
        exec(QStringLiteral("INSERT INTO contas_pagar_receber (id, id_cli_for, historico, emissao, numero, tipo) "
                            "VALUES (:id, :cli, :hist, :emissao, :numero, 'receita')"),
             {{QStringLiteral("id"), id}, {QStringLiteral("cli"), kCliente},
              {QStringLiteral("hist"), QStringLiteral("Venda %1").arg(id)}, {QStringLiteral("emissao"), emissao},
              {QStringLiteral("numero"), QString::number(id)}});
        exec(QStringLiteral("INSERT INTO contas_pagar_receber_parcelas (id, id_contas_pagar_receber, numero, vencimento, "
                            "valor, status, crp_boleto, crp_id_conta, crp_codigo_nosso_numero, crp_nosso_numero) "
                            "VALUES (:id, :id, 1, :venc, :valor, 'Aberta', 'S', :conta, :nn, :fmt)"),
             {{QStringLiteral("id"), id}, {QStringLiteral("venc"), vencimento}, {QStringLiteral("valor"), valor},
              {QStringLiteral("conta"), conta}, {QStringLiteral("nn"), nossoNumero}, {QStringLiteral("fmt"), formatado}});
        return id;
    }

    // The remittance files written to the account's folder.
    QStringList arquivosRemessa() const
    {
        return QDir(pastaRemessa).entryList(QDir::Files, QDir::Name);
    }

    // With ZELMORA_SCREENSHOT_DIR set, the widget's picture is saved there (checked by eye).
    static void fotografar(QWidget& w, const QString& nome)
    {
        const QString d = qEnvironmentVariable("ZELMORA_SCREENSHOT_DIR");
        if (d.isEmpty())
            return;
        w.show();
        w.grab().save(d + QLatin1Char('/') + nome + QStringLiteral(".png"));
    }

    QString pastaRemessa;
};
