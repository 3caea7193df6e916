#pragma once
// A Banco do Brasil slip component for the tests: a beneficiary with a given agreement and one
// way to add a filled title. Expected lines are built by hand with teste_cnab::LinhaFixa.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"

namespace teste_cnab {

struct BoletoBancoBrasil : BoletoTeste {
    explicit BoletoBancoBrasil(const QString& convenio = QStringLiteral("1234567"))
        : BoletoTeste(vorq::cobBancoDoBrasil)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.Convenio = convenio;
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("98765"));
        c.ContaDigito = QStringLiteral("X");
        c.Modalidade = QStringLiteral("19");
        c.TipoDocumento = 1;
    }

    vorq::TVorqTitulo& Titulo(const QString& carteira, const QString& nosso, double valor = 150.75)
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t, valor);
        return t;
    }
};

} // namespace teste_cnab
