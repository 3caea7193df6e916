#pragma once
// A Banco da Amazônia slip component for the tests: a beneficiary with a given agreement and one
// way to add a filled title. Expected lines are built by hand with teste_cnab::LinhaFixa.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"

namespace teste_cnab {

struct BoletoAmazonia : BoletoTeste {
    explicit BoletoAmazonia(const QString& convenio = QStringLiteral("1234")) : BoletoTeste(vorq::cobBancoDaAmazonia)
    {
        boleto.LayoutRemessa = vorq::c240;
        vorq::TVorqCedente& c = boleto.Cedente();
        c.Convenio = convenio;
        c.setAgencia(QStringLiteral("123"));
        c.AgenciaDigito = QStringLiteral("4");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("1");
    }

    vorq::TVorqTitulo& Titulo(const QString& nosso, const QString& carteira = QStringLiteral("1"), double valor = 150.75)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Cidade = QStringLiteral("Belém");
        t.Sacado.UF = QStringLiteral("PA");
        t.Sacado.CEP = QStringLiteral("66010-000");
        return t;
    }
};

} // namespace teste_cnab
