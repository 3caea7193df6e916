#pragma once
// A Banco Safra slip component for the tests (branch 1234-5, account 12345678-9, company code
// 123456789) and one way to add a filled title.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QString>
#include <QStringList>

#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "linha_fixa.h"

namespace teste_cnab {

struct BoletoSafra {
    vorq::TVorqBoleto boleto;

    explicit BoletoSafra(vorq::TVorqTipoCobranca tipo = vorq::cobBancoSafra)
    {
        boleto.Banco().setTipoCobranca(tipo);
        vorq::TVorqCedente& c = boleto.Cedente();
        c.Nome = QStringLiteral("Zelmora Comércio Ltda");
        c.setTipoInscricao(vorq::pJuridica);
        c.setCNPJCPF(QStringLiteral("11222333000181"));
        c.CodigoCedente = QStringLiteral("123456789");
        c.setAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.setConta(QStringLiteral("12345678"));
        c.ContaDigito = QStringLiteral("9");
    }

    vorq::TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }

    vorq::TVorqTitulo& Titulo(const QString& nosso, double valor, const QString& carteira = QStringLiteral("1"))
    {
        vorq::TVorqTitulo& t = boleto.CriarTituloNaLista();
        t.setCarteira(carteira);
        t.setNossoNumero(nosso);
        t.NumeroDocumento = QStringLiteral("NF1234");
        t.SeuNumero = QStringLiteral("ctrl-1");
        t.setVencimento(QDate(2025, 4, 10));
        t.DataDocumento = QDate(2025, 3, 20);
        t.ValorDocumento = valor;
        t.Sacado.Pessoa = vorq::pJuridica;
        t.Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
        t.Sacado.NomeSacado = QStringLiteral("Padaria Sao Joao ltda");
        t.Sacado.Logradouro = QStringLiteral("Rua das Flores");
        t.Sacado.Numero = QStringLiteral("10");
        t.Sacado.Bairro = QStringLiteral("Centro");
        t.Sacado.Cidade = QStringLiteral("Curitiba");
        t.Sacado.UF = QStringLiteral("PR");
        t.Sacado.CEP = QStringLiteral("80010000");
        return t;
    }

    QStringList Remessa400(int numero = 7)
    {
        QStringList linhas;
        Banco().GerarRegistroHeader400(numero, linhas);
        for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
            Banco().GerarRegistroTransacao400(boleto.ListadeBoletos()[i], linhas);
        Banco().GerarRegistroTrailler400(linhas);
        return linhas;
    }

    // Reads a return through the component, as the return screen does; the error text or "".
    QString Ler(const QStringList& linhas)
    {
        QByteArray dados = Juntar(linhas);
        QBuffer buffer(&dados);
        buffer.open(QIODevice::ReadOnly);
        boleto.NomeArqRetorno = QStringLiteral("safra.ret");
        try {
            boleto.LerRetorno(&buffer);
        } catch (const vorq::EVorqBoleto& e) {
            return e.Mensagem();
        }
        return {};
    }
};

} // namespace teste_cnab
