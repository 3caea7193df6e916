#pragma once
// A Banestes slip component for the tests: a beneficiary (account of 11 digits, no check digits)
// and one way to add a filled title. Expected lines are built by hand with teste_cnab::LinhaFixa.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "bank_slips/banks/banestes/vorq_banco_banestes.h"
#include "bank_slips/vorq_boleto.h"
#include "boleto_teste.h"

namespace teste_cnab {

struct BoletoBanestes : BoletoTeste {
    BoletoBanestes() : BoletoTeste(vorq::cobBanestes)
    {
        vorq::TVorqCedente& c = boleto.Cedente();
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("12345678"));
    }

    vorq::TVorqBancoBanestes& Banco() { return dynamic_cast<vorq::TVorqBancoBanestes&>(boleto.Banco().BancoClass()); }

    vorq::TVorqTitulo& Titulo(const QString& nosso, const QString& carteira = QStringLiteral("11"))
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        PreencherTitulo(t);
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Complemento.clear();
        t.Sacado.Cidade = QStringLiteral("Vitória");
        t.Sacado.UF = QStringLiteral("ES");
        t.Sacado.CEP = QStringLiteral("29010-000");
        return t;
    }
};

inline QString ErroBoleto(const std::function<void()>& f) { return MensagemDoErro(f); }

} // namespace teste_cnab
