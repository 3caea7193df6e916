#pragma once
// What the bank layouts' tests share around the slip component: the base of the bank fixtures,
// the issuing company, the usual filled title, the remittances as the layouts write them, reading
// a return held in memory and the message of a refusal. Each bank's fixture keeps its own agency,
// account, codes and whatever its layout needs changed.
#include <functional>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>

#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_banco_class.h"
#include "bank_slips/vorq_boleto.h"
#include "bank_slips/vorq_titulo.h"

namespace teste_cnab {

// The company the tests issue slips for (a company, CNPJ 11.222.333/0001-81).
inline void PreencherCedente(vorq::TVorqCedente& c, const QString& nome = QStringLiteral("Zelmora Comércio Ltda"))
{
    c.Nome = nome;
    c.setTipoInscricao(vorq::pJuridica);
    c.setCNPJCPF(QStringLiteral("11222333000181"));
}

// The usual document and payer of a test title: NF1234 ("ctrl-1234") issued 20/03/2025 and due
// 10/04/2025, to a bakery in Curitiba. Called after the portfolio and the nosso número are set
// (some banks size the number by the portfolio).
inline void PreencherTitulo(vorq::TVorqTitulo& t, double valor = 150.75)
{
    t.NumeroDocumento = QStringLiteral("NF1234");
    t.SeuNumero = QStringLiteral("ctrl-1234");
    t.setVencimento(QDate(2025, 4, 10));
    t.DataDocumento = QDate(2025, 3, 20);
    t.ValorDocumento = valor;
    t.Sacado.Pessoa = vorq::pJuridica;
    t.Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    t.Sacado.NomeSacado = QStringLiteral("Padaria Sao Joao ltda");
    t.Sacado.Logradouro = QStringLiteral("Rua das Flores");
    t.Sacado.Numero = QStringLiteral("10");
    t.Sacado.Complemento = QStringLiteral("sala 2");
    t.Sacado.Bairro = QStringLiteral("Centro");
    t.Sacado.Cidade = QStringLiteral("Curitiba");
    t.Sacado.UF = QStringLiteral("PR");
    t.Sacado.CEP = QStringLiteral("80010-000");
}

// The start of every bank's fixture: a slip component of that bank issuing for the tests' company.
struct BoletoTeste {
    vorq::TVorqBoleto boleto;

    explicit BoletoTeste(vorq::TVorqTipoCobranca banco, const QString& nome = QStringLiteral("Zelmora Comércio Ltda"))
    {
        boleto.Banco().setTipoCobranca(banco);
        PreencherCedente(boleto.Cedente(), nome);
    }

    vorq::TVorqBancoClass& Banco() { return boleto.Banco().BancoClass(); }
};

// A CNAB 400 remittance's lines as the layout writes them: header, one transaction a title, trailer.
inline QStringList LinhasRemessa400(vorq::TVorqBoleto& boleto, int numero)
{
    vorq::TVorqBancoClass& banco = boleto.Banco().BancoClass();
    QStringList linhas;
    banco.GerarRegistroHeader400(numero, linhas);
    for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
        banco.GerarRegistroTransacao400(boleto.ListadeBoletos()[i], linhas);
    banco.GerarRegistroTrailler400(linhas);
    return linhas;
}

// The items of a CNAB 240 remittance as the file frame collects them (a title's item holds its
// segments).
inline QStringList ItensRemessa240(vorq::TVorqBoleto& boleto, int numero)
{
    vorq::TVorqBancoClass& banco = boleto.Banco().BancoClass();
    QStringList itens;
    itens << banco.GerarRegistroHeader240(numero);
    for (int i = 0; i < boleto.ListadeBoletos().Count(); ++i)
        itens << banco.GerarRegistroTransacao240(boleto.ListadeBoletos()[i]);
    itens << banco.GerarRegistroTrailler240(itens);
    return itens;
}

// The same split into the file's records.
inline QStringList LinhasRemessa240(vorq::TVorqBoleto& boleto, int numero)
{
    return ItensRemessa240(boleto, numero).join(QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
}

// The lines of a file the component wrote, each of which must end in CR LF.
inline QStringList LinhasDoArquivo(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray dados = f.readAll();
    EXPECT_TRUE(dados.endsWith("\r\n"));
    QStringList linhas = QString::fromLatin1(dados).split(QStringLiteral("\r\n"));
    linhas.removeLast();
    return linhas;
}

// Reads a return held in memory through the component, as the return screen does.
inline void LerRetorno(vorq::TVorqBoleto& boleto, const QByteArray& dados)
{
    QByteArray copia = dados;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    boleto.LerRetorno(&b);
}

// The message of the refusal `f` ends in, or `semErro` when it runs through.
inline QString MensagemDoErro(const std::function<void()>& f, const QString& semErro = QStringLiteral("(sem erro)"))
{
    try {
        f();
    } catch (const vorq::EVorqBoleto& e) {
        return e.Mensagem();
    }
    return semErro;
}

// The same where a record engine failure may also reach the caller.
inline QString MensagemDaRecusa(const std::function<void()>& f, const QString& semErro = QStringLiteral("(sem erro)"))
{
    try {
        f();
    } catch (const vorq::EVorqBoleto& e) {
        return e.Mensagem();
    } catch (const zel::cnab::ErroCnab& e) {
        return e.Mensagem();
    }
    return semErro;
}

} // namespace teste_cnab
