#pragma once
// A Banrisul slip component for the tests (branch 1234-5, beneficiary code 123456789: seven
// digits and the bank's two) and one way to add a filled title. Expected lines are built by hand
// with teste_cnab::LinhaFixa from the bank's position tables.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"
#include "linha_fixa.h"

namespace teste_cnab {

struct BoletoBanrisul : BoletoTeste {
    BoletoBanrisul() : BoletoTeste(vorq::cobBanrisul)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.CodigoCedente = QStringLiteral("123456789");
        c.Convenio = QStringLiteral("1234567");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("4");
    }

    vorq::TVorqTitulo& Titulo(const QString& nosso, double valor, const QString& documento = QStringLiteral("NF1234"))
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(QStringLiteral("1"));
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        t.NumeroDocumento = documento;
        t.SeuNumero.clear();
        t.Sacado.Cidade = QStringLiteral("Porto Alegre");
        t.Sacado.UF = QStringLiteral("RS");
        t.Sacado.CEP = QStringLiteral("90010-000");
        t.DataProcessamento = QDateTime(QDate(2025, 3, 21), QTime(9, 30));
        return t;
    }

    QStringList Remessa400(int numero = 7)
    {
        boleto.LayoutRemessa = vorq::c400;
        return LinhasRemessa400(boleto, numero);
    }

    // The items of a CNAB 240 remittance as the file frame collects them, split into records.
    QStringList Remessa240(int numero = 7)
    {
        boleto.LayoutRemessa = vorq::c240;
        return LinhasRemessa240(boleto, numero);
    }
};

} // namespace teste_cnab
