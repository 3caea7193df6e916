#pragma once
// A Banestes slip component for the tests: a beneficiary (account of 11 digits, no check digits)
// and one way to add a filled title. Expected lines are built by hand with teste_cnab::LinhaFixa.
#include <gtest/gtest.h>

#include <QDate>
#include <QString>

#include "bank_slips/banks/banestes/vorq_banco_banestes.h"
#include "bank_slips/vorq_boleto.h"

namespace teste_cnab {

struct BoletoBanestes {
    vorq::TVorqBoleto boleto;

    BoletoBanestes()
    {
        boleto.Banco().setTipoCobranca(vorq::cobBanestes);
        vorq::TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comércio Ltda");
        c.setTipoInscricao(vorq::pJuridica);
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        c.setAgencia(QStringLiteral("123"));
        c.setConta(QStringLiteral("12345678"));
    }

    vorq::TVorqBancoBanestes& Banco() { return dynamic_cast<vorq::TVorqBancoBanestes&>(boleto.Banco().BancoClass()); }

    vorq::TVorqTitulo& Titulo(const QString& nosso, const QString& carteira = QStringLiteral("11"))
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        t.NumeroDocumento = QStringLiteral("NF1234");
        t.SeuNumero = QStringLiteral("ctrl-1234");
        t.setVencimento(QDate(2025, 4, 10));
        t.DataDocumento = QDate(2025, 3, 20);
        t.ValorDocumento = 150.75;
        t.Sacado.Pessoa = vorq::pJuridica;
        t.Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        t.Sacado.NomeSacado = QStringLiteral("Padaria São João ltda");
        t.Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Vitória");
        t.Sacado.UF = QStringLiteral("ES");
        t.Sacado.CEP = QStringLiteral("29010-000");
        return t;
    }
};

inline QString ErroBoleto(const std::function<void()>& f)
{
    try {
        f();
    } catch (const vorq::EVorqBoleto& e) {
        return e.Mensagem();
    }
    return QStringLiteral("(sem erro)");
}

} // namespace teste_cnab
