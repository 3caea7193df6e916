#pragma once
// A Banco Safra slip component for the tests (branch 1234-5, account 12345678-9, company code
// 123456789) and one way to add a filled title.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

namespace teste_cnab {

struct BoletoSafra : BoletoTeste {
    explicit BoletoSafra(vorq::TVorqTipoCobranca tipo = vorq::cobBancoSafra) : BoletoTeste(tipo)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("123456789");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        // Safra in the Bradesco format has seven positions for the account.
        c.setConta(tipo == vorq::cobSafraBradesco ? QStringLiteral("1234567") : QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
    }

    vorq::TVorqTitulo& Titulo(const QString& nosso, double valor, const QString& carteira = QStringLiteral("1"))
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.Sacado.Complemento.clear();
        t.Sacado.CEP = QStringLiteral("80010000");
        return t;
    }

    QStringList Remessa400(int numero = 7)
    {
        return LinhasRemessa400(boleto, numero);
    }

    // Reads a return through the component, as the return screen does; the error text or "".
    QString Ler(const QStringList& linhas)
    {
        boleto.NomeArqRetorno = QStringLiteral("safra.ret");
        return MensagemDoErro([&] { LerRetorno(boleto, Juntar(linhas)); }, QString());
    }
};

} // namespace teste_cnab
