#pragma once
// TVorqBoleto: the slip component, the in-memory picture of one batch of slips of one
// beneficiary at one bank: the bank facade, the beneficiary and the titles. The remittance and
// return files (cnab/), the printer and mail (impressao/) and the bank layouts (banks/) all work
// on it; the definitions of GerarRemessa/LerRetorno and of the printing and mailing operations
// live with them. Every failure is an exception with a Portuguese message (EVorqBoleto).
#include "bank_slips/vorq_banco.h"
#include "bank_slips/vorq_cedente.h"
#include "bank_slips/vorq_tipos.h"
#include "bank_slips/vorq_titulo.h"
#include "fiscal_toolkit/util/vorq_component.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>

class QIODevice;
namespace zel::net { class SmtpMailer; }
namespace zel::report { struct Documento; }

namespace vorq {

// A refusal of the slip model or of a bank layout; what() is the UTF-8 message.
class EVorqBoleto : public std::runtime_error {
public:
    explicit EVorqBoleto(const QString& Mensagem)
        : std::runtime_error(Mensagem.toStdString()), mensagem_(Mensagem) {}
    QString Mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The refusal of an operation the chosen bank's layout does not have (a CNAB 240 remittance of a
// bank that only has CNAB 400): it refuses the whole file, not one title.
class EVorqNaoImplementado : public EVorqBoleto {
public:
    using EVorqBoleto::EVorqBoleto;
};

class TVorqBoleto;

// What the component knows of its printer: its settings (booklet instalments are checked
// against the layout; the slip routines set the logo folder, filter and file name) and the link
// both ways. The printer of impressao/ derives from it and does the printing; destroying either
// side clears the other's reference.
class TVorqBoletoFCClass {
public:
    TVorqBoletoFCClass() = default;
    virtual ~TVorqBoletoFCClass();
    TVorqBoletoFCClass(const TVorqBoletoFCClass&) = delete;
    TVorqBoletoFCClass& operator=(const TVorqBoletoFCClass&) = delete;

    TVorqBoleto* VorqBoleto() const { return vorqBoleto_; }
    // Links this printer to ABoleto (or unlinks it with nullptr), both ways.
    void setVorqBoleto(TVorqBoleto* ABoleto);

    TVorqBolLayOut LayOut = lPadrao;
    TVorqBoletoFCFiltro Filtro = fiNenhum;
    QString DirLogo;   // folder of the bank logos
    // The output file; a bare name is read as one in the user's data folder (zel::sys::userDataDir).
    QString NomeArquivo() const;
    void setNomeArquivo(const QString& Valor) { nomeArquivo_ = Valor; }

private:
    friend class TVorqBoleto;
    QString nomeArquivo_;
    TVorqBoleto* vorqBoleto_ = nullptr;
};

class TVorqBoleto : public TVorqComponent {
public:
    explicit TVorqBoleto(TVorqComponent* AOwner = nullptr);
    ~TVorqBoleto() override;

    TVorqBanco& Banco() { return *banco_; }
    const TVorqBanco& Banco() const { return *banco_; }
    TVorqCedente& Cedente() { return *cedente_; }
    const TVorqCedente& Cedente() const { return *cedente_; }
    TListadeBoletos& ListadeBoletos() { return lista_; }
    const TListadeBoletos& ListadeBoletos() const { return lista_; }

    QString DirArqRemessa, NomeArqRemessa;   // folder and optional name of the remittance file
    QString DirArqRetorno, NomeArqRetorno;   // folder and name of the return file
    TVorqLayoutRemessa LayoutRemessa = c400; // the return reader sets the layout it found
    bool ImprimirMensagemPadrao = true;      // add the standard messages to each printed slip
    bool LeCedenteRetorno = false;           // take the beneficiary (and bank) from a return file
    bool Homologacao = false;                // test-file flag of the layouts that write one
    int NumeroArquivo = 0;                   // read from a return header
    QDate DataArquivo, DataCreditoLanc;      // read from a return header
    QString About() const { return QStringLiteral("VorqBoleto Ver: 0.0.231"); }

    // The printer, linked both ways (nullptr unlinks); the mail component, linked one way.
    TVorqBoletoFCClass* VorqBoletoFC() const { return vorqBoletoFC_; }
    void setVorqBoletoFC(TVorqBoletoFCClass* Valor);
    zel::net::SmtpMailer* MAIL = nullptr;

    // A new title owned by the list, with the component's present defaults (payment place,
    // beneficiary's CaracTitulo and ResponEmissao).
    TVorqTitulo& CriarTituloNaLista();
    // Titles of a return file taken one at a time: while a receiver is set, a title the reader has
    // finished (it has begun the next one) is handed to it and leaves the list, so a whole file's
    // titles are never held together; the last one is still in the list when the reading ends.
    // An empty function ends it.
    void setReceptorTitulos(std::function<void(const TVorqTitulo&)> Receptor) { receptor_ = std::move(Receptor); }
    const std::function<void(const TVorqTitulo&)>& ReceptorTitulos() const { return receptor_; }
    // The processing moment a new title takes: now, or while a return file is read the moment its
    // reading began (the clock asked once per file, not once per title).
    QDateTime AgoraDosTitulos() const { return inicioLeitura_.isValid() ? inicioLeitura_ : QDateTime::currentDateTime(); }
    void setInicioLeitura(const QDateTime& Momento) { inicioLeitura_ = Momento; }
    // "Informações do Cedente incompletas" unless name, account, branch and (except Banestes)
    // their digits are filled.
    void ChecarDadosObrigatorios() const;
    // Appends the standard messages of one title (protest, rebate, discount, interest, fine,
    // payment limit); nothing when ImprimirMensagemPadrao is off.
    void AdicionarMensagensPadroes(const TVorqTitulo& Titulo, QStringList& AStringList) const;
    // The layout used for return files of a bank number; an unknown number raises
    // "Erro ao configurar o tipo de cobrança." + line break + "Número do Banco inválido: " + n.
    static TVorqTipoCobranca GetTipoCobranca(int NumeroBanco);
    // The first 47 remittance instructions with their texts.
    static TVorqOcorrenciasRemessa GetOcorrenciasRemessa();

    // Remittance and return files (defined in cnab/): the file name written; the return read
    // from the device, or from DirArqRetorno/NomeArqRetorno when none is given.
    QString GerarRemessa(int NumeroRemessa);
    void LerRetorno(QIODevice* AStream = nullptr);

    // Printing and mail (defined in impressao/).
    void Imprimir();
    void GerarPDF();
    void GerarHTML();
    // The slips laid out as Imprimir or GerarPDF (Pdf) would print them, after the same checks:
    // what the print would refuse is refused here, so a caller can lay the slips out before it
    // stores anything for good, and print or write them once that is stored.
    zel::report::Documento MontarImpressao(bool Pdf);
    void Imprimir(const zel::report::Documento& Documento);
    void GerarPDF(const zel::report::Documento& Documento);
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList& sMensagem, bool EnviaPDF,
                     const QStringList& sCC = {}, const QStringList& Anexos = {});

private:
    friend class TVorqBoletoFCClass;
    // Declared in reverse so that the titles go first, then the facade, then the beneficiary.
    std::unique_ptr<TVorqCedente> cedente_;
    std::unique_ptr<TVorqBanco> banco_;
    TListadeBoletos lista_;
    std::function<void(const TVorqTitulo&)> receptor_;
    QDateTime inicioLeitura_;
    TVorqBoletoFCClass* vorqBoletoFC_ = nullptr;
};

} // namespace vorq
